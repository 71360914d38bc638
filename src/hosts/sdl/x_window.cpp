/*
 * Gets the X display and window from SDL's window information.
 */
#include "hosts/sdl/x_window.h"

#include <SDL2/SDL_syswm.h>

namespace tivro::sdl {

std::optional<XWindowHandle> XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindowHandle{info.info.x11.display, info.info.x11.window};
}

}  // namespace tivro::sdl
