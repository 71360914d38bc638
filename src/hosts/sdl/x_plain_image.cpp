/*
 * Sends the window's pixels as ordinary X requests from an image held in this process. Surface
 * makes the image and graphics context for the current window size and keeps them until that size
 * changes; Send copies rectangles from it and relies on an earlier Surface call that succeeded.
 */
#include "hosts/sdl/x_plain_image.h"

#include <SDL2/SDL.h>

namespace tivro::sdl {

SDL_Surface* XPlainImage::Surface() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (pixels_.surface && pixels_.surface->w == width && pixels_.surface->h == height) {
    return pixels_.surface;
  }
  Release();
  // Make may fail after creating the graphics context, so what it left is released here.
  if (!Make(width, height)) {
    Release();
    return nullptr;
  }
  return pixels_.surface;
}

// An image of the window's visual laid over a surface of the same format.
bool XPlainImage::Make(int width, int height) {
  const auto x = XWindowOf(window_);
  XWindowAttributes attributes{};
  if (!x || !XGetWindowAttributes(x->display, x->window, &attributes)) {
    SDL_SetError("the window is not an X window");
    return false;
  }
  // Stored before the context is made, because Release needs this display to free it.
  x_ = *x;
  gc_ = XCreateGC(x_.display, x_.window, 0, nullptr);
  if (!gc_) {
    SDL_SetError("no X graphics context for the window");
    return false;
  }
  return MakeXImageSurface(x_.display, attributes.visual, attributes.depth, width, height, pixels_);
}

bool XPlainImage::Send(const SDL_Rect* rects, int count) {
  if (!pixels_.image) return false;
  const SDL_Rect all{0, 0, pixels_.surface->w, pixels_.surface->h};
  for (int i = 0; i < count; ++i) {
    SDL_Rect part{};
    // Parts beyond the image are cut off: x 630 with width 20 on a 640 wide surface sends 10
    // columns.
    if (!SDL_IntersectRect(&rects[i], &all, &part)) continue;
    XPutImage(x_.display, x_.window, gc_, pixels_.image, part.x, part.y, part.x, part.y,
              static_cast<unsigned>(part.w), static_cast<unsigned>(part.h));
  }
  // Xlib buffers requests; without the flush the picture could wait there unseen.
  XFlush(x_.display);
  return true;
}

void XPlainImage::Release() {
  ReleaseXImageSurface(pixels_);
  if (gc_) XFreeGC(x_.display, gc_);
  gc_ = nullptr;
}

}  // namespace tivro::sdl
