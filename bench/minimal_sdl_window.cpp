// The least a windowed SDL program does before its user sees anything: open a
// 640x480 window, present one frame and end. bench/window_start.sh measures
// the start of tivroset against it. The window is drawn the way tivroset's is
// (SDL's software renderer into the window system's own framebuffer); the
// environment may ask SDL for another, as it may for tivroset.
#include <SDL2/SDL.h>

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  const bool drawn = renderer != nullptr;
  if (drawn) {
    SDL_SetRenderDrawColor(renderer, 0, 170, 170, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return drawn ? 0 : 1;
}
