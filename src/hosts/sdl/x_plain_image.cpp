#include "hosts/sdl/x_plain_image.h"

#include <SDL2/SDL.h>
#include <X11/Xutil.h>

namespace tivro::sdl {

SDL_Surface* XPlainImage::Surface() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (surface_ && surface_->w == width && surface_->h == height) return surface_;
  Release();
  if (!Make(width, height)) {
    Release();
    return nullptr;
  }
  return surface_;
}

// An image of the window's visual laid over a surface of the same format.
bool XPlainImage::Make(int width, int height) {
  const auto x = XWindowOf(window_);
  XWindowAttributes attributes{};
  if (!x || !XGetWindowAttributes(x->display, x->window, &attributes)) {
    SDL_SetError("the window is not an X window");
    return false;
  }
  x_ = *x;
  gc_ = XCreateGC(x_.display, x_.window, 0, nullptr);
  Visual* visual = attributes.visual;
  image_ =
      XCreateImage(x_.display, visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!gc_ || !image_) {
    SDL_SetError("no X image for the window");
    return false;
  }
  const int bits = image_->bits_per_pixel;
  const Uint32 format =
      SDL_MasksToPixelFormatEnum(bits, visual->red_mask, visual->green_mask, visual->blue_mask, 0);
  if (format != SDL_PIXELFORMAT_UNKNOWN) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, format);
  }
  if (!surface_ || surface_->pitch != image_->bytes_per_line) {
    SDL_SetError("the X server's pixel format has no SDL surface");
    return false;
  }
  image_->data = static_cast<char*>(surface_->pixels);
  // The pixels are in this machine's order; Xlib turns them round for a server of the other.
  image_->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  return true;
}

bool XPlainImage::Send(const SDL_Rect* rects, int count) {
  if (!image_ || !surface_) return false;
  const SDL_Rect all{0, 0, surface_->w, surface_->h};
  for (int i = 0; i < count; ++i) {
    SDL_Rect part{};
    if (!SDL_IntersectRect(&rects[i], &all, &part)) continue;
    XPutImage(x_.display, x_.window, gc_, image_, part.x, part.y, part.x, part.y,
              static_cast<unsigned>(part.w), static_cast<unsigned>(part.h));
  }
  XFlush(x_.display);
  return true;
}

void XPlainImage::Release() {
  if (image_) {
    image_->data = nullptr;  // the surface's, freed with it
    XDestroyImage(image_);
  }
  if (gc_) XFreeGC(x_.display, gc_);
  if (surface_) SDL_FreeSurface(surface_);
  image_ = nullptr;
  gc_ = nullptr;
  surface_ = nullptr;
}

}  // namespace tivro::sdl
