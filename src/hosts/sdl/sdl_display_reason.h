// Why the window did not open, in words for standard error; the front end's
// own message says only that a VGA card is needed.
#pragma once

#include <string>
#include <string_view>

namespace tivro::sdl {

// Whether DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER names a display.
bool DisplayNamed();

// `libraryReason` is what SDL said, if anything.
std::string NoDisplayReason(std::string_view libraryReason);

}  // namespace tivro::sdl
