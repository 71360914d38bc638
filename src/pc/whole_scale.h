// How many whole times the 640x480 screen fits into an area of these pixels;
// 0 where it does not fit once. Only a whole scale shows every pixel as it
// is: the window, the terminal's image and the pointers of both scale by it.
#pragma once

#include <algorithm>

#include "pc/vga.h"

namespace tivro::pc {

inline int WholeScale(int width, int height) {
  return std::max(0, std::min(width / Vga::kWidth, height / Vga::kHeight));
}

}  // namespace tivro::pc
