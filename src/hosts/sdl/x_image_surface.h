// An X image laid over an SDL surface of the same pixel format, so that what
// SDL draws is what XPutImage sends: for the window's pixels where the X
// server refuses shared memory.
#pragma once

#include <X11/Xlib.h>

struct SDL_Surface;

namespace tivro::sdl {

struct XImageSurface {
  XImage* image = nullptr;  // over surface's pixels
  SDL_Surface* surface = nullptr;
};

// Pixels of the visual at that size; false, with SDL's error saying why, when
// they cannot be made (what was made is released).
bool MakeXImageSurface(Display* display, Visual* visual, int depth, int width, int height,
                       XImageSurface& made);
void ReleaseXImageSurface(XImageSurface& made);

}  // namespace tivro::sdl
