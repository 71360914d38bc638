#include "services/platform/vga.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tivro::pc {
namespace {

constexpr std::uint8_t kBlankAttribute = 0x07;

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

Vga::Vga() : framebuffer_(kWidth * kHeight, 0) {
  for (auto& cell : text_) cell = {' ', kBlankAttribute};
}

void Vga::SetMode(VideoMode mode) {
  mode_ = mode;
  std::fill(framebuffer_.begin(), framebuffer_.end(), std::uint8_t{0});
  for (auto& cell : text_) cell = {' ', kBlankAttribute};
  palette_ = kDefaultPalette;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  Changed();
}

void Vga::SetPaletteEntry(int attribute, int colour) {
  palette_[attribute & 15] = static_cast<std::uint8_t>(colour & 63);
  Changed();
}

void Vga::RestoreDefaultPalette() {
  palette_ = kDefaultPalette;
  Changed();
}

std::array<std::uint8_t, 3> Vga::ColourToRgb(int colour) {
  // Bits 2, 1, 0 are the strong red, green, blue; bits 5, 4, 3 the weak ones.
  const auto channel = [colour](int strongBit, int weakBit) {
    return static_cast<std::uint8_t>(((colour >> strongBit) & 1) * 0xAA +
                                     ((colour >> weakBit) & 1) * 0x55);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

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
  if (ax == bx || ay == by) {  // the panels' lines: filled as spans
    FillBox(ax, ay, bx, by, colour);
    return;
  }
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
  int left = RoundCoordinate(x1);
  int right = RoundCoordinate(x2);
  int top = RoundCoordinate(y1);
  int bottom = RoundCoordinate(y2);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kWidth - 1);
  bottom = std::min(bottom, kHeight - 1);
  if (left > right || top > bottom) return;
  const auto value = static_cast<std::uint8_t>(colour & 15);
  for (int y = top; y <= bottom; ++y) {
    auto row = framebuffer_.begin() + y * kWidth;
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
    std::uint8_t* target = &framebuffer_[row * kWidth];
    for (int column = left; column < right; ++column) target[column] = source[column - x] & 15;
  }
  Changed();
}

void Vga::DrawGlyph(int column, int row, std::uint8_t character, int colour, bool exclusiveOr,
                    int background) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kGraphicsRows) return;
  const auto& font = VgaFont();
  const auto ink = static_cast<std::uint8_t>(colour & 15);
  const auto paper = static_cast<std::uint8_t>(background & 15);
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = font[character * kCellHeight + line];
    std::uint8_t* pixel = &framebuffer_[(row * kCellHeight + line) * kWidth + column * kCellWidth];
    for (int bit = 0; bit < kCellWidth; ++bit, ++pixel) {
      const bool set = (bits & (0x80 >> bit)) != 0;
      if (exclusiveOr) {
        if (set) *pixel ^= ink;
      } else {
        *pixel = set ? ink : paper;
      }
    }
  }
  Changed();
}

std::uint8_t Vga::TextAttribute() const {
  return static_cast<std::uint8_t>(((background_ & 7) << 4) | (foreground_ & 15));
}

void Vga::PutTextCell(int column, int row, std::uint8_t character) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  text_[row * kTextColumns + column] = {character, TextAttribute()};
  Changed();
}

void Vga::WriteString(const WriteStringCall& call) {
  const bool pairs = (call.al & 2) != 0;
  const int rows = mode_ == VideoMode::kGraphics ? kGraphicsRows : kTextRows;
  int row = call.dh;
  int column = call.dl;
  for (std::size_t i = 0; i < call.cx; ++i) {
    const std::size_t at = pairs ? 2 * i : i;
    if (at >= call.text.size()) break;
    const auto character = static_cast<std::uint8_t>(call.text[at]);
    std::uint8_t attribute = call.bl;
    if (pairs && at + 1 < call.text.size())
      attribute = static_cast<std::uint8_t>(call.text[at + 1]);
    if (mode_ == VideoMode::kGraphics) {
      DrawGlyph(column, row, character, attribute & 15, (attribute & 0x80) != 0, 0);
    } else if (column < kTextColumns && row < kTextRows) {
      text_[row * kTextColumns + column] = {character, attribute};
      Changed();
    }
    if (++column == kTextColumns) {
      column = 0;
      if (++row == rows) {
        ScrollUp();
        row = rows - 1;
      }
    }
  }
  if (call.al & 1) {
    cursorRow_ = std::min(row, rows - 1) + 1;
    cursorColumn_ = std::min(column, kTextColumns - 1) + 1;
  }
}

void Vga::ScrollUp() {
  if (mode_ == VideoMode::kGraphics) {
    const auto band = static_cast<std::ptrdiff_t>(kCellHeight) * kWidth;
    std::copy(framebuffer_.begin() + band, framebuffer_.end(), framebuffer_.begin());
    std::fill(framebuffer_.end() - band, framebuffer_.end(), std::uint8_t{0});
  } else {
    std::copy(text_.begin() + kTextColumns, text_.end(), text_.begin());
    const auto attribute = TextAttribute();
    std::fill(text_.end() - kTextColumns, text_.end(), TextCell{' ', attribute});
  }
  Changed();
}

void Vga::ClearScreen() {
  if (mode_ == VideoMode::kGraphics) {
    std::fill(framebuffer_.begin(), framebuffer_.end(), std::uint8_t{0});
  } else {
    const auto attribute = TextAttribute();
    for (auto& cell : text_) cell = {' ', attribute};
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
  Changed();
}

void Vga::Locate(int row, int column) {
  const int rows = mode_ == VideoMode::kGraphics ? kGraphicsRows : kTextRows;
  cursorRow_ = std::clamp(row, 1, rows);
  cursorColumn_ = std::clamp(column, 1, kTextColumns);
}

void Vga::SetTextColours(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void Vga::NewLine() {
  const int rows = mode_ == VideoMode::kGraphics ? kGraphicsRows : kTextRows;
  if (cursorRow_ < rows) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

void Vga::Print(std::string_view cp437) {
  for (const char byte : cp437) {
    const auto character = static_cast<std::uint8_t>(byte);
    switch (character) {
      case '\r':
        cursorColumn_ = 1;
        continue;
      case '\n':
        NewLine();
        continue;
      case 0x07:  // the bell sounds, nothing is drawn
        continue;
      case 0x08:
        cursorColumn_ = std::max(cursorColumn_ - 1, 1);
        continue;
      default:
        break;
    }
    if (mode_ == VideoMode::kGraphics) {
      DrawGlyph(cursorColumn_ - 1, cursorRow_ - 1, character, foreground_, false, 0);
    } else {
      PutTextCell(cursorColumn_ - 1, cursorRow_ - 1, character);
    }
    if (++cursorColumn_ > kTextColumns) {
      cursorColumn_ = 1;
      NewLine();
    }
  }
}

ScreenImage Vga::Render() const {
  ScreenImage image;
  for (int attribute = 0; attribute < 16; ++attribute) {
    image.palette[attribute] = ColourToRgb(palette_[attribute]);
  }
  image.width = kWidth;
  if (mode_ == VideoMode::kGraphics) {
    image.height = kHeight;
    image.indices = framebuffer_;
    return image;
  }
  image.height = kTextRows * kCellHeight;
  image.indices.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  const auto& font = VgaFont();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = text_[row * kTextColumns + column];
      const auto ink = static_cast<std::uint8_t>(cell.attribute & 15);
      const auto paper = static_cast<std::uint8_t>((cell.attribute >> 4) & 7);
      for (int line = 0; line < kCellHeight; ++line) {
        const std::uint8_t bits = font[cell.character * kCellHeight + line];
        std::uint8_t* pixel =
            &image.indices[(row * kCellHeight + line) * kWidth + column * kCellWidth];
        for (int bit = 0; bit < kCellWidth; ++bit) {
          pixel[bit] = (bits & (0x80 >> bit)) ? ink : paper;
        }
      }
    }
  }
  return image;
}

}  // namespace tivro::pc
