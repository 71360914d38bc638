/*
 * Switches a window to full screen and back in one of two ways. With a window manager, or with no
 * X window to ask about one, SDL's desktop full screen does the work. Otherwise the window itself
 * loses its border and is stretched over its display. In that second way covered_ holds the
 * window's former place, so it is both the sign that the window is covered and what Uncover
 * restores.
 */
#include "hosts/sdl/sdl_full_screen.h"

#include <SDL2/SDL_syswm.h>

#include "hosts/sdl/x_window.h"

namespace tivro::sdl {

bool WindowManagerPresent(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto x = XWindowOf(window);
  if (!x) return true;
  Display* display = x->display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The lookup does not create the atom, so None means that no client has named it yet.
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool present = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return present;
#else
  (void)window;
  return true;
#endif
}

bool FullScreen::Active(SDL_Window* window) const {
  return covered_.has_value() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                     SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void FullScreen::Toggle(SDL_Window* window) {
  // Asked before Active, which is true for both ways and could not tell them apart.
  if (covered_) {
    Uncover(window);
  } else if (Active(window)) {
    SDL_SetWindowFullscreen(window, 0);
  } else if (WindowManagerPresent(window)) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    Cover(window);
  }
}

void FullScreen::Cover(SDL_Window* window) {
  SDL_Rect display{};
  // Without the display's bounds the window is left as it was.
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
  SDL_Rect place{};
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.w, &place.h);
  covered_ = place;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, display.x, display.y);
  SDL_SetWindowSize(window, display.w, display.h);
  SDL_RaiseWindow(window);
}

void FullScreen::Uncover(SDL_Window* window) {
  const SDL_Rect place = *covered_;
  covered_.reset();
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowSize(window, place.w, place.h);
  SDL_SetWindowPosition(window, place.x, place.y);
}

}  // namespace tivro::sdl
