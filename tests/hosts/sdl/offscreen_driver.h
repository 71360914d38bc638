// Whether this SDL can open a window without a display: its offscreen video
// driver is compiled in. Where it is, a window that does not open is a
// failure, not a reason to skip.
#pragma once

#include <SDL.h>

#include <string_view>

namespace tivro::testing {

inline bool OffscreenDriverBuiltIn() {
  for (int k = 0; k < SDL_GetNumVideoDrivers(); ++k) {
    if (std::string_view(SDL_GetVideoDriver(k)) == "offscreen") return true;
  }
  return false;
}

// Why a window of the offscreen driver cannot be had, or nothing: a skip only
// for a driver that is not there.
inline const char* NoOffscreenDriver() {
  return OffscreenDriverBuiltIn()
             ? nullptr
             : "this SDL has no offscreen video driver (SDL_VIDEODRIVER=offscreen)";
}

}  // namespace tivro::testing
