/*
 * Pairs an X image with an SDL surface over a single block of pixels, which the surface owns. The
 * image is made first, since its depth and line length decide whether a surface can match it.
 */
#include "hosts/sdl/x_image_surface.h"

#include <SDL2/SDL.h>
#include <X11/Xutil.h>

namespace tivro::sdl {

bool MakeXImageSurface(Display* display, Visual* visual, int depth, int width, int height,
                       XImageSurface& made) {
  // Made without pixels; the 0 lets Xlib work out the line length, padded to 32 bits: 101 pixels
  // of 16 bits take 204 bytes, not 202.
  made.image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!made.image) {
    SDL_SetError("no X image for the window");
    return false;
  }
  const int bits = made.image->bits_per_pixel;
  const Uint32 format =
      SDL_MasksToPixelFormatEnum(bits, visual->red_mask, visual->green_mask, visual->blue_mask, 0);
  if (format != SDL_PIXELFORMAT_UNKNOWN) {
    made.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, format);
  }
  // Both must step from row to row by the same number of bytes, or the picture would come out
  // slanted.
  if (!made.surface || made.surface->pitch != made.image->bytes_per_line) {
    SDL_SetError("the X server's pixel format has no SDL surface");
    ReleaseXImageSurface(made);
    return false;
  }
  made.image->data = static_cast<char*>(made.surface->pixels);
  // The pixels are in this machine's order; Xlib turns them round for a server of the other.
  made.image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  return true;
}

void ReleaseXImageSurface(XImageSurface& made) {
  if (made.image) {
    // XDestroyImage frees the data it finds, so without this the pixels would be freed twice.
    made.image->data = nullptr;  // the surface's, freed with it
    XDestroyImage(made.image);
  }
  if (made.surface) SDL_FreeSurface(made.surface);
  made = {};
}

}  // namespace tivro::sdl
