// The platform's two settings for the window, read from the environment as
// SDL reads its own variables:
//   TIVRO_FULLSCREEN=1  start in the full screen (Alt+Enter switches back);
//   TIVRO_SCALE=N       open the window N times 640x480 (1..16), instead of
//                       the largest whole size that fits the screen.
// A value that is none of these is ignored, and said so.
#pragma once

#include <optional>
#include <string>

namespace tivro::sdl {

struct WindowSettings {
  bool fullScreen = false;
  std::optional<int> scale;
  std::string ignored;  // a note on a value that was not taken; empty when all were
};

inline constexpr int kLargestScale = 16;

// From the two values as the environment holds them (nullptr when unset).
WindowSettings ParseWindowSettings(const char* fullScreen, const char* scale);
WindowSettings WindowSettingsFromEnvironment();

}  // namespace tivro::sdl
