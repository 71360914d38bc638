// The window's end-to-end tests' one pixel compare: the picture the X server
// holds against a headless screenshot, scaled by the largest whole number
// that fits the window and centred in it (the text screen's 400 rows stand in
// the middle of the 480). Each scaled pixel is read at its centre.
#pragma once

#include <algorithm>
#include <cstddef>

#include "e2e/x_session.h"
#include "os/png_image.h"

namespace tivro::testing {

// The arrow's square, from its hot spot: left aside, as the headless
// screenshot does not draw the pointer.
struct PointerSquare {
  int x = 0;
  int y = 0;
  static constexpr int kSize = 16;
  bool Holds(int px, int py) const {
    return px >= x && px < x + kSize && py >= y && py < y + kSize;
  }
};

// The pixels of the screenshot that the window shows in another colour; all
// of them when the window is smaller than the screen.
inline int DifferingPixels(const WindowPicture& window, const os::PngImage& shot,
                           PointerSquare pointer) {
  if (window.width < kWidth || window.height < kHeight) return kWidth * kHeight;
  const int scale = std::min(window.width / kWidth, window.height / kHeight);
  const int left = (window.width - kWidth * scale) / 2;
  const int top = (window.height - kHeight * scale) / 2 + (kHeight - shot.height) / 2 * scale;
  int differing = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (pointer.Holds(x, y)) continue;
      const std::size_t at = static_cast<std::size_t>(top + y * scale + scale / 2) * window.width +
                             static_cast<std::size_t>(left + x * scale + scale / 2);
      const std::size_t index = static_cast<std::size_t>(y) * shot.width + x;
      if (window.pixels[at] != shot.palette[shot.indices[index]]) ++differing;
    }
  }
  return differing;
}

// The same for a window that must hold the screen by a whole number; any
// other size shows it wrongly as a whole.
inline int Differences(const WindowPicture& window, const os::PngImage& shot, Point pointer) {
  const int scale = window.width / kWidth;
  if (scale < 1 || window.width != kWidth * scale || window.height != kHeight * scale) {
    return kWidth * kHeight;
  }
  return DifferingPixels(window, shot, {pointer.x, pointer.y});
}

}  // namespace tivro::testing
