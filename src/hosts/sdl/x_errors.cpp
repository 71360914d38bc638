/*
 * Puts a filter before Xlib's process-wide error handler and hands on what it does not swallow.
 */
#include "hosts/sdl/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace tivro::sdl {
namespace {

XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void LetPassEventsToVanishedWindows() {
  // The static runs this once; a second install would save OnXError as its own predecessor and
  // recurse without end.
  static const bool installed = [] {
    previousHandler = XSetErrorHandler(&OnXError);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace tivro::sdl
