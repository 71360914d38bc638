// The one point and the one rectangle of pixels, in a picture or in a
// window's output. A box has its left and top inside and its right and bottom
// just outside, so that its width is right - left and boxes side by side
// share a bound without sharing a pixel.
#pragma once

#include <algorithm>

namespace tivro::pc {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelBox&) const = default;
};

// The smallest box holding both; an empty one adds nothing.
inline PixelBox Spanning(const PixelBox& a, const PixelBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace tivro::pc
