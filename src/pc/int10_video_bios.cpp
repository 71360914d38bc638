// The video BIOS (int 10h) as the front end calls it: write string, teletype
// output, cursor placement, clearing and scrolling, in either mode.
#include <algorithm>
#include <utility>

#include "pc/vga.h"

namespace tivro::pc {

// Column and row count from 0 here, while the cursor counts from 1. A cell off the grid is
// dropped, which keeps the pixel writes inside the framebuffer.
void Vga::DrawGlyph(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kGraphicsRows) return;
  const std::uint8_t* glyph = &VgaFont()[character * kCellHeight];
  const auto ink = static_cast<std::uint8_t>(attribute & 15);
  // Bit 7 of the attribute asks for exclusive or and the low four bits are the ink, so 0x8F
  // inverts with ink 15. Drawing the same glyph twice that way brings the old pixels back.
  const bool exclusiveOr = (attribute & 0x80) != 0;
  for (int line = 0; line < kCellHeight; ++line) {
    std::uint8_t* pixels = &framebuffer_[(row * kCellHeight + line) * kWidth + column * kCellWidth];
    for (int bit = 0; bit < kCellWidth; ++bit) {
      // The top bit of a glyph byte is its leftmost pixel.
      const bool set = (glyph[line] >> (7 - bit)) & 1;
      if (exclusiveOr) {
        if (set) pixels[bit] ^= ink;
      } else {
        // An opaque glyph also paints its clear bits, as 0, so whatever stood in the cell is gone.
        pixels[bit] = set ? ink : 0;
      }
    }
  }
  Changed();
}

// Starts at the call's own row and column, not at the cursor, and puts every byte on the screen as
// a character, control codes included.
void Vga::WriteString(const WriteStringCall& call) {
  const bool pairs = (call.al & 2) != 0;
  const bool graphics = mode_ == VideoMode::kGraphics;
  const int rows = Rows();
  int row = call.dh;
  int column = call.dl;
  for (std::size_t i = 0; i < call.cx; ++i) {
    // In pairs each character is followed by its attribute: character 3 is at byte 6 and its
    // attribute at byte 7.
    const std::size_t at = pairs ? 2 * i : i;
    // The count may ask for more than the text holds; writing ends with the text.
    if (at >= call.text.size()) break;
    const auto character = static_cast<std::uint8_t>(call.text[at]);
    std::uint8_t attribute = call.bl;
    // A last pair cut off before its attribute falls back to BL.
    if (pairs && at + 1 < call.text.size())
      attribute = static_cast<std::uint8_t>(call.text[at + 1]);
    if (graphics) {
      DrawGlyph(column, row, character, attribute);
    } else if (column < kTextColumns && row < kTextRows) {
      text_[row * kTextColumns + column] = {character, attribute};
      Changed();
    }
    if (++column == kTextColumns) {
      column = 0;
      // Past the bottom the screen moves up one row and writing goes on in the last row.
      if (++row == rows) {
        ScrollUp();
        row = rows - 1;
      }
    }
  }
  // Bit 0 of AL moves the cursor behind the text. The + 1 turns the zero-based position into the
  // cursor's one-based one, and the minimum keeps it on the screen.
  if (call.al & 1) {
    cursorRow_ = std::min(row, rows - 1) + 1;
    cursorColumn_ = std::min(column, kTextColumns - 1) + 1;
  }
}

int Vga::Rows() const {
  return mode_ == VideoMode::kGraphics ? kGraphicsRows : kTextRows;
}

// Foreground 14 on background 1 gives 0x1E. Only three background bits fit, so background 9 comes
// out as 1 and bit 7 stays clear.
std::uint8_t Vga::TextAttribute() const {
  return static_cast<std::uint8_t>(((background_ & 7) << 4) | (foreground_ & 15));
}

void Vga::PutTextCell(int column, int row, std::uint8_t character) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  text_[row * kTextColumns + column] = {character, TextAttribute()};
  Changed();
}

// The forward copy is sound although source and target overlap, because the target starts first.
// In text mode the new bottom row takes the current colours; in graphics it is 0.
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
  const int rows = Rows();
  const int oldRow = std::exchange(cursorRow_, std::clamp(row, 1, rows));
  const int oldColumn = std::exchange(cursorColumn_, std::clamp(column, 1, kTextColumns));
  // A cursor on the screen shows where it stands.
  if (textCursorShown_ && (oldRow != cursorRow_ || oldColumn != cursorColumn_)) Changed();
}

void Vga::SetTextColours(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

// Leaves the column alone, so a line feed without a carriage return goes straight down.
void Vga::NewLine() {
  const int rows = Rows();
  if (cursorRow_ < rows) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

// The control codes handled in the switch use continue to go on to the next byte, so they neither
// draw nor advance the cursor.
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
      DrawGlyph(cursorColumn_ - 1, cursorRow_ - 1, character,
                static_cast<std::uint8_t>(foreground_));
    } else {
      PutTextCell(cursorColumn_ - 1, cursorRow_ - 1, character);
    }
    // The wrap comes as soon as the last column is filled, so a character in the bottom right cell
    // scrolls the screen at once.
    if (++cursorColumn_ > kTextColumns) {
      cursorColumn_ = 1;
      NewLine();
    }
  }
}

}  // namespace tivro::pc
