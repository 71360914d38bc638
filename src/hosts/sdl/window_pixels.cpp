/*
 * Picks how the window's pixels travel, trying the cheapest suitable way first; callers see only
 * the WindowPixels interface.
 */
#include "hosts/sdl/window_pixels.h"

#include <SDL2/SDL.h>

#include "hosts/sdl/x_plain_image.h"
#include "hosts/sdl/x_scaled_image.h"
#include "hosts/sdl/x_shared_memory.h"

namespace tivro::sdl {
namespace {

class SdlWindowPixels : public WindowPixels {
 public:
  explicit SdlWindowPixels(SDL_Window* window) : window_(window) {}
  // Asked for anew each time, because SDL invalidates the old surface when the window is resized.
  SDL_Surface* Surface() override { return SDL_GetWindowSurface(window_); }
  bool Send(const SDL_Rect* rects, int count) override {
    return SDL_UpdateWindowSurfaceRects(window_, rects, count) == 0;
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<WindowPixels> WindowPixelsFor(SDL_Window* window) {
  if (!XServerRefusesSharedMemory(window)) return std::make_unique<SdlWindowPixels>(window);
  // An empty result means scaling on the server is not to be had, so plain images remain.
  if (auto scaled = XScaledImage::For(window)) return scaled;
  return std::make_unique<XPlainImage>(window);
}

}  // namespace tivro::sdl
