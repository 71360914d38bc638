// What the end-to-end tests of the terminal backend share: the comparison of
// a terminal window's picture with the headless runner's shot of the same
// screen.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "e2e/x_session.h"
#include "support/home_copy.h"

namespace tivro::testing {

// Whether the processes pgrep finds with `selection` are stopped (by Ctrl+Z):
// a job is reported stopped as soon as its shell stops, which may be before
// the program has handed the terminal back and stopped itself.
inline bool ProgramStopped(const std::vector<std::string>& selection) {
  const std::string ids = RunBuiltProgram("/usr/bin/pgrep", selection).out;
  if (ids.empty()) return false;
  for (std::size_t start = 0; start < ids.size();) {
    const std::size_t end = ids.find('\n', start);
    const std::string stat =
        ScratchDirectory::ReadFile("/proc/" + ids.substr(start, end - start) + "/stat");
    const std::size_t state = stat.rfind(')');
    if (state == std::string::npos || stat.substr(state + 2, 1) != "T") return false;
    start = end == std::string::npos ? ids.size() : end + 1;
  }
  return true;
}

// Sixel colours are given in percent: 0xAA comes back as 0xAB.
inline bool NearlyEqual(const os::Rgb& a, const os::Rgb& b) {
  for (int k = 0; k < 3; ++k) {
    if (std::abs(a[k] - b[k]) > 2) return false;
  }
  return true;
}

// Where the text area begins in a terminal's window, in its pixels.
struct Corner {
  int x = 0;
  int y = 0;
};
// xterm's inner border of 2 and a line.
inline constexpr Corner kXtermCorner{3, 3};
// mlterm's scroll bar on the left and its margin.
inline constexpr Corner kMltermCorner{16, 2};

// Pixels of the shot's first `rows` rows that the window shows otherwise, the
// image being `scale` times the screen from `corner`.
inline int Differences(const WindowPicture& picture, const os::PngImage& shot, int scale,
                       Corner corner, int rows) {
  if (picture.width < corner.x + shot.width * scale || picture.height < corner.y + rows * scale) {
    return shot.width * rows;
  }
  int differing = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const auto& expected = shot.palette[shot.indices[y * shot.width + x]];
      const std::size_t at =
          static_cast<std::size_t>(corner.y + y * scale) * picture.width + corner.x + x * scale;
      if (!NearlyEqual(picture.pixels[at], expected)) ++differing;
    }
  }
  return differing;
}

// The window of the one X client of `windowClass`, once it is there.
inline std::string WindowOf(const XServer& x, const std::string& windowClass) {
  const auto found = x.SearchWindows({"--onlyvisible", "--class", windowClass});
  if (found.status != 0) return {};
  return found.out.substr(0, found.out.find('\n'));
}

// The window's picture; an empty one while it is not mapped.
inline WindowPicture PictureOf(const XServer& x, const std::string& window) {
  try {
    return x.Picture(window);
  } catch (const std::runtime_error&) {
    return {};
  }
}

}  // namespace tivro::testing
