// The drawing primitives of the graphics mode: pixels, lines, boxes, filled
// boxes and images put in replace mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pc/vga.h"

namespace tivro::pc {
namespace {

// Screen coordinates are 16-bit on the real adapter; holding them at those
// ends keeps wild values from overflowing or looping for ages. Ties round to
// even, as the integer conversion of the language runtime does.
int RoundCoordinate(double value) {
  if (!(value > -32768.0)) return -32768;
  if (value >= 32767.0) return 32767;
  return static_cast<int>(std::nearbyint(value));
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < Vga::kWidth && y >= 0 && y < Vga::kHeight;
}

}  // namespace

void Vga::SetPixel(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  framebuffer_[y * kWidth + x] = static_cast<std::uint8_t>(colour & 15);
  Changed();
}

int Vga::Pixel(int x, int y) const {
  if (!OnScreen(x, y)) return -1;
  return framebuffer_[y * kWidth + x];
}

void Vga::Line(double x1, double y1, double x2, double y2, int colour) {
  int ax = RoundCoordinate(x1);
  int ay = RoundCoordinate(y1);
  const int bx = RoundCoordinate(x2);
  const int by = RoundCoordinate(y2);
  if (ax == bx || ay == by) {  // along a row or a column: a box one pixel wide
    FillPixels(ax, ay, bx, by, colour);
    return;
  }
  // Bresenham's line, from the first end point to the second.
  const int dx = std::abs(bx - ax);
  const int dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1;
  const int stepY = ay < by ? 1 : -1;
  int error = dx + dy;
  while (true) {
    SetPixel(ax, ay, colour);
    if (ax == bx && ay == by) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ax += stepX;
    }
    if (twice <= dx) {
      error += dx;
      ay += stepY;
    }
  }
}

void Vga::Box(double x1, double y1, double x2, double y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x1, y2, x2, y2, colour);
  Line(x1, y1, x1, y2, colour);
  Line(x2, y1, x2, y2, colour);
}

void Vga::FillBox(double x1, double y1, double x2, double y2, int colour) {
  FillPixels(RoundCoordinate(x1), RoundCoordinate(y1), RoundCoordinate(x2), RoundCoordinate(y2),
             colour);
}

void Vga::FillPixels(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kHeight - 1);
  if (left > right || top > bottom) return;
  const auto value = static_cast<std::uint8_t>(colour & 15);
  for (int y = top; y <= bottom; ++y) {
    const auto row = framebuffer_.begin() + y * kWidth;
    std::fill(row + left, row + right + 1, value);
  }
  Changed();
}

void Vga::PutImage(int x, int y, int width, int height, const std::uint8_t* colours) {
  const int left = std::max(x, 0);
  const int right = std::min(x + width, kWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + height, kHeight);
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* source = colours + static_cast<std::ptrdiff_t>(row - y) * width;
    for (int column = left; column < right; ++column) {
      framebuffer_[row * kWidth + column] = source[column - x] & 15;
    }
  }
  Changed();
}

}  // namespace tivro::pc
