/*
 * Chooses the words for a window that did not open: missing display settings come first, and SDL's
 * own reason is added only when a display was named.
 */
#include "hosts/sdl/sdl_display_reason.h"

#include <fmt/format.h>

#include <cstdlib>

namespace tivro::sdl {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset.
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayNamed() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

std::string NoDisplayReason(std::string_view libraryReason) {
  if (!DisplayNamed()) {
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  if (libraryReason.empty()) return "the window could not be opened";
  return fmt::format("the window could not be opened: {}", libraryReason);
}

}  // namespace tivro::sdl
