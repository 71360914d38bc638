// The least a windowed SDL program does before its user sees anything: open a
// 640x480 window, present one frame and end. bench/window_start.sh measures
// the start of tivroset against it. The frame goes the way tivroset's frames
// go, straight into the window's pixels; the environment may ask SDL for an
// OpenGL texture instead (SDL_FRAMEBUFFER_ACCELERATION=1), as it may for tivroset.
#include <SDL2/SDL.h>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  const bool shown =
      surface != nullptr &&
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 170, 170)) == 0 &&
      SDL_UpdateWindowSurface(window) == 0;
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return shown ? 0 : 1;
}
