// The window's pixels where the X server refuses shared memory: kept here in
// memory and sent with plain image requests, one a changed rectangle, so that
// a typed letter costs its few cells on a forwarded connection.
#pragma once

#include <X11/Xlib.h>

#include "hosts/sdl/window_pixels.h"
#include "hosts/sdl/x_image_surface.h"
#include "hosts/sdl/x_window.h"

struct SDL_Surface;
struct SDL_Rect;

namespace tivro::sdl {

class XPlainImage : public WindowPixels {
 public:
  explicit XPlainImage(SDL_Window* window) : window_(window) {}
  XPlainImage(const XPlainImage&) = delete;
  XPlainImage& operator=(const XPlainImage&) = delete;
  ~XPlainImage() override { Release(); }

  // The pixels at the window's present size, in the X server's format;
  // nullptr when they cannot be made, and SDL's error says why.
  SDL_Surface* Surface() override;
  // Sends those rectangles of the pixels to the window.
  bool Send(const SDL_Rect* rects, int count) override;

 private:
  bool Make(int width, int height);
  void Release();

  SDL_Window* window_;
  XWindowHandle x_;
  GC gc_ = nullptr;
  XImageSurface pixels_;
};

}  // namespace tivro::sdl
