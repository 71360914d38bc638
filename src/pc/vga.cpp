// The adapter: video memory, the two modes, the palette and what the monitor
// shows.
#include "pc/vga.h"

#include <algorithm>
#include <utility>

namespace tivro::pc {
namespace {

constexpr std::uint8_t kBlankAttribute = 0x07;

}  // namespace

Vga::Vga() : framebuffer_(kWidth * kHeight, 0) {
  for (auto& cell : text_) cell = {' ', kBlankAttribute};
}

// The text colours and the text cursor's visibility outlive a mode set; the generation grows even
// when the mode stays the same.
void Vga::SetMode(VideoMode mode) {
  mode_ = mode;
  std::fill(framebuffer_.begin(), framebuffer_.end(), std::uint8_t{0});
  for (auto& cell : text_) cell = {' ', kBlankAttribute};
  palette_ = kDefaultPalette;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  blinkEnabled_ = true;
  Changed();
}

// Both arguments are masked, not refused: attribute 17 sets entry 1 and colour 64 becomes 0.
void Vga::SetPaletteEntry(int attribute, int colour) {
  palette_[attribute & 15] = static_cast<std::uint8_t>(colour & 63);
  Changed();
}

void Vga::RestoreDefaultPalette() {
  palette_ = kDefaultPalette;
  Changed();
}

void Vga::SetTextCell(int row, int column, TextCell cell) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  TextCell& held = text_[row * kTextColumns + column];
  // An equal cell returns before Changed, so rewriting the screen with what it already holds does
  // not make it count as new.
  if (held.character == cell.character && held.attribute == cell.attribute) return;
  held = cell;
  Changed();
}

void Vga::SetBlinkEnabled(bool enabled) {
  if (std::exchange(blinkEnabled_, enabled) != enabled) Changed();
}

void Vga::ShowTextCursor(bool shown) {
  if (std::exchange(textCursorShown_, shown) != shown) Changed();
}

std::array<std::uint8_t, 3> Vga::ColourToRgb(int colour) {
  // Bits 2, 1, 0 are the strong red, green, blue; bits 5, 4, 3 the weak ones.
  const auto channel = [colour](int strongBit, int weakBit) {
    // Colour 20 has bits 4 and 2 set: strong red gives 0xAA, weak green 0x55 and blue 0, a brown.
    // Both bits of a channel add up to 0xFF.
    return static_cast<std::uint8_t>(((colour >> strongBit) & 1) * 0xAA +
                                     ((colour >> weakBit) & 1) * 0x55);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

// The underline of the text cursor: scan lines 13 and 14 of its cell (the
// BIOS's cursor shape for mode 3), in the cell's foreground colour.
void Vga::DrawTextCursor(ScreenImage& image) const {
  // A row beyond 25 is drawn on the last text row, which keeps the row's part of the index inside
  // the cell table.
  const int row = std::min(cursorRow_, kTextRows) - 1;
  const int column = cursorColumn_ - 1;
  const auto ink = static_cast<std::uint8_t>(text_[row * kTextColumns + column].attribute & 15);
  for (int line = 13; line <= 14; ++line) {
    auto* pixels = &image.indices[(row * kCellHeight + line) * kWidth + column * kCellWidth];
    std::fill(pixels, pixels + kCellWidth, ink);
  }
}

// The indices stay attribute numbers and the colours travel in the palette, so a palette change
// alters no index. Graphics mode returns before the text cursor is considered.
ScreenImage Vga::Render(bool cursorPhase) const {
  ScreenImage image;
  for (int attribute = 0; attribute < 16; ++attribute) {
    image.palette[attribute] = ColourToRgb(palette_[attribute]);
  }
  image.width = kWidth;
  if (mode_ == VideoMode::kGraphics) {
    image.height = kHeight;
    image.indices = Framebuffer();
    return image;
  }
  // The text mode's character generator: each cell's glyph in its ink on its paper.
  image.height = kTextRows * kCellHeight;
  image.indices.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  const auto& font = VgaFont();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = text_[row * kTextColumns + column];
      const auto ink = static_cast<std::uint8_t>(cell.attribute & 15);
      const auto paper = static_cast<std::uint8_t>(TextBackground(cell.attribute));
      for (int line = 0; line < kCellHeight; ++line) {
        const std::uint8_t bits = font[cell.character * kCellHeight + line];
        std::uint8_t* pixels =
            &image.indices[(row * kCellHeight + line) * kWidth + column * kCellWidth];
        for (int bit = 0; bit < kCellWidth; ++bit) {
          // Bit 7 is the leftmost pixel: 0x80 inks only pixel 0.
          pixels[bit] = (bits >> (7 - bit)) & 1 ? ink : paper;
        }
      }
    }
  }
  // Drawn last, because the cell loop writes every pixel and would cover the underline.
  if (textCursorShown_ && cursorPhase) DrawTextCursor(image);
  return image;
}

}  // namespace tivro::pc
