/*
 * Parses the two window settings apart from reading the environment, so the parser works on any
 * pair of strings. A refused value leaves its default in place and adds to one shared note.
 */
#include "hosts/sdl/sdl_window_settings.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tivro::sdl {

WindowSettings ParseWindowSettings(const char* fullScreen, const char* scale) {
  WindowSettings settings;
  if (fullScreen != nullptr) {
    const std::string_view value = fullScreen;
    settings.fullScreen = value == "1";
    // An empty value counts as unset and leaves no note.
    if (value != "1" && value != "0" && !value.empty()) {
      settings.ignored = fmt::format("TIVRO_FULLSCREEN={} ignored: 1 or 0", value);
    }
  }
  if (scale != nullptr && *scale != '\0') {
    const std::string_view value = scale;
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be the number: "2x" stops before the x and is refused, as are 0, 17 and
    // a number too big for int.
    if (error == std::errc() && end == value.data() + value.size() && number >= 1 &&
        number <= kLargestScale) {
      settings.scale = number;
    } else {
      // Both values may be refused, so the second note is joined to the first.
      if (!settings.ignored.empty()) settings.ignored += "; ";
      settings.ignored +=
          fmt::format("TIVRO_SCALE={} ignored: a whole number 1 to {}", value, kLargestScale);
    }
  }
  return settings;
}

WindowSettings WindowSettingsFromEnvironment() {
  return ParseWindowSettings(std::getenv("TIVRO_FULLSCREEN"), std::getenv("TIVRO_SCALE"));
}

}  // namespace tivro::sdl
