/*
 * Emulates a VGA adapter in memory, with a pixel buffer for graphics and a grid of character cells
 * for text. Drawing calls clip to the screen and store colour numbers from 0 to 15; Render applies
 * the palette, so a palette change recolours what is already drawn. The mode decides which of the
 * two stores Print, WriteString, ScrollUp and ClearScreen work on, while the pixel calls go to the
 * pixel buffer in either mode. Cursor rows and columns count from 1, but glyph and cell positions
 * from 0.
 */
#include "services/platform/vga.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tivro::pc {
namespace {

constexpr std::uint8_t kBlankAttribute = 0x07;

// Screen coordinates are 16-bit on the real adapter; holding them at those
// ends keeps wild values from overflowing or looping for ages. Ties round to
// even, as the integer conversion of the language runtime does.
int RoundCoordinate(double value) {
  // Written as a negation so that NaN, which fails this comparison, ends here too instead of
  // reaching the cast.
  if (!(value > -32768.0)) return -32768;
  if (value >= 32767.0) return 32767;
  // Nearly all coordinates are whole already; the rounding call is costly.
  const int whole = static_cast<int>(value);
  if (static_cast<double>(whole) == value) return whole;
  return static_cast<int>(std::nearbyint(value));
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < Vga::kWidth && y >= 0 && y < Vga::kHeight;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101;

// A font row spread to 8 bytes of 0 or 1, the leftmost pixel first in memory,
// so that a glyph row is drawn 8 pixels at a time.
const std::array<std::uint64_t, 256> kGlyphRowBits = [] {
  std::array<std::uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> pixels{};
    for (int bit = 0; bit < 8; ++bit) pixels[bit] = (bits >> (7 - bit)) & 1;
    // Copied as bytes, not shifted together, so the leftmost pixel comes first in memory whatever
    // the machine's byte order.
    std::memcpy(&table[bits], pixels.data(), 8);
  }
  return table;
}();

// Colours are below 16, so multiplying the 0/1 bytes never carries.
std::uint64_t GlyphRow(std::uint8_t bits, std::uint8_t ink, std::uint8_t paper) {
  const std::uint64_t set = kGlyphRowBits[bits];
  // Each byte of set is 1 for ink and 0 for paper, and flipping it selects the paper pixels. Bits
  // 0x81 with ink 15 and paper 1 give the bytes 15, 1, 1, 1, 1, 1, 1, 15.
  return set * ink | (set ^ kEveryByte) * paper;
}

void StoreRow(std::uint8_t* pixels, std::uint64_t row) {
  std::memcpy(pixels, &row, 8);
}

// The C library's memset, called through a pointer: knowing that a span is
// short, the compiler would put its own string instruction in place, which
// takes longer to start than the library takes for the whole span.
void* (*volatile fillBytes)(void*, int, std::size_t) = ::memset;

void FillSpan(std::uint8_t* pixels, int count, std::uint8_t value) {
  if (count >= 32) {
    fillBytes(pixels, value, static_cast<std::size_t>(count));
    return;
  }
  if (count < 8) {
    for (int i = 0; i < count; ++i) pixels[i] = value;
    return;
  }
  const std::uint64_t eight = kEveryByte * value;
  for (int i = 0; i + 8 <= count; i += 8) StoreRow(pixels + i, eight);
  // For 13 pixels the loop writes 0 to 7 and this store 5 to 12; it needs a count of at least 8,
  // or it would begin before the span.
  StoreRow(pixels + count - 8, eight);  // the tail, overlapping
}

}  // namespace

Vga::Vga() : framebuffer_(kWidth * kHeight, 0) {
  for (auto& cell : text_) cell = {' ', kBlankAttribute};
}

// Clears both stores whatever the mode, and puts the palette and cursor back; the text colours and
// whether the text cursor is shown stay as they were.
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
    // Strong adds 0xAA and weak 0x55, so a channel is 0, 0x55, 0xAA or 0xFF. Colour 20 (binary
    // 010100) has strong red and weak green: 0xAA, 0x55, 0.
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
  DrawLine(RoundCoordinate(x1), RoundCoordinate(y1), RoundCoordinate(x2), RoundCoordinate(y2),
           colour);
}

void Vga::DrawLine(int ax, int ay, int bx, int by, int colour) {
  if (ax == bx || ay == by) {  // the panels' lines: filled as spans
    FillPixels(ax, ay, bx, by, colour);
    return;
  }
  const int dx = std::abs(bx - ax);
  const int dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1;
  const int stepY = ay < by ? 1 : -1;
  // Bresenham's method, with dy kept negative. From (0,0) to (4,2) the error starts at 4 - 2 = 2
  // and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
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

void BoxList::Line(double x1, double y1, double x2, double y2, int colour) {
  Line(RoundCoordinate(x1), RoundCoordinate(y1), RoundCoordinate(x2), RoundCoordinate(y2), colour);
}

void BoxList::FillBox(double x1, double y1, double x2, double y2, int colour) {
  FillBox(RoundCoordinate(x1), RoundCoordinate(y1), RoundCoordinate(x2), RoundCoordinate(y2),
          colour);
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
  // Corners may come in any order and both are included: x from 700 back to 630 fills 630 to 639.
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kHeight - 1);
  if (left > right || top > bottom) return;
  const auto value = static_cast<std::uint8_t>(colour & 15);
  const int width = right - left + 1;
  const int rows = bottom - top + 1;
  Changed();
  std::uint8_t* first = framebuffer_.data() + top * kWidth + left;
  if (width == 1) {
    for (int row = 0; row < rows; ++row) first[row * kWidth] = value;
    return;
  }
  if (width == kWidth) {  // whole rows lie end to end
    std::memset(first, value, static_cast<std::size_t>(rows) * kWidth);
  } else {
    for (int row = 0; row < rows; ++row) FillSpan(first + row * kWidth, width, value);
  }
}

// The caller's buffer must hold width * height bytes, row after row; its size can't be checked
// here. Clipping skips source pixels instead of shifting the image: at x -5 with width 20 the
// source starts at its column 5, and screen columns 0 to 14 are filled, 0 to 7 in one step and the
// rest singly.
void Vga::PutImage(int x, int y, int width, int height, const std::uint8_t* colours) {
  const int left = std::max(x, 0);
  const int right = std::min(x + width, kWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + height, kHeight);
  constexpr std::uint64_t kColourBits = kEveryByte * 15;
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* source = colours + static_cast<std::ptrdiff_t>(row - y) * width;
    std::uint8_t* target = &framebuffer_[row * kWidth];
    int column = left;
    for (; column + 8 <= right; column += 8) {  // 8 pixels a step
      std::uint64_t eight = 0;
      std::memcpy(&eight, source + (column - x), 8);
      StoreRow(target + column, eight & kColourBits);
    }
    for (; column < right; ++column) target[column] = source[column - x] & 15;
  }
  Changed();
}

// Column and row count text cells from 0. Cells past the right edge are cut, not wrapped;
// WriteString does the wrapping before it calls this.
void Vga::DrawGlyphs(int column, int row, const GlyphCell* cells, int count) {
  if (row < 0 || row >= kGraphicsRows || column < 0) return;
  count = std::min(count, kTextColumns - column);
  if (count <= 0) return;
  const std::uint8_t* glyphs[kTextColumns];
  for (int i = 0; i < count; ++i) glyphs[i] = &VgaFont()[cells[i].character * kCellHeight];
  // A font line at a time across all the cells: pixel rows are written end
  // to end instead of one memory line per glyph line.
  std::uint8_t* line = &framebuffer_[row * kCellHeight * kWidth + column * kCellWidth];
  for (int fontLine = 0; fontLine < kCellHeight; ++fontLine, line += kWidth) {
    std::uint8_t* pixels = line;
    for (int i = 0; i < count; ++i, pixels += kCellWidth) {
      const std::uint8_t bits = glyphs[i][fontLine];
      const auto ink = static_cast<std::uint8_t>(cells[i].attribute & 15);
      // Without bit 7 the cell is opaque, on colour 0. With it the ink is exclusive-ored in, so
      // paper pixels stay and drawing the same again undoes it; two values below 16 give one below
      // 16.
      if ((cells[i].attribute & 0x80) == 0) {
        StoreRow(pixels, GlyphRow(bits, ink, 0));
      } else if (bits != 0) {  // exclusive-or with nothing changes nothing
        std::uint64_t old = 0;
        std::memcpy(&old, pixels, 8);
        StoreRow(pixels, old ^ GlyphRow(bits, ink, 0));
      }
    }
  }
  Changed();
}

void Vga::FillBoxThenWriteString(double x1, double y1, double x2, double y2, int colour,
                                 const WriteStringCall& call) {
  const int left = RoundCoordinate(x1);
  const int top = RoundCoordinate(y1);
  const int right = RoundCoordinate(x2);
  const int bottom = RoundCoordinate(y2);
  // The plain case: exclusive-or cells in one row, not reaching the last
  // column (which would move to the next row), over a box that holds them
  // and one pixel column more.
  const bool oneRow = call.al == 0 && call.cx > 0 && call.text.size() >= call.cx &&
                      call.dl + call.cx < kTextColumns && call.dh < kGraphicsRows;
  // With dl 10 and cx 5 the cells take pixels 80 to 119, and the box must run from 80 to 120.
  const bool boxHoldsCells = left == call.dl * kCellWidth && top == call.dh * kCellHeight &&
                             right == (call.dl + call.cx) * kCellWidth &&
                             bottom == top + kCellHeight - 1;
  if (mode_ != VideoMode::kGraphics || (call.bl & 0x80) == 0 || !oneRow || !boxHoldsCells) {
    FillPixels(left, top, right, bottom, colour);
    WriteString(call);
    return;
  }
  // Exclusive-or on a box of one colour is a plain glyph of ink ^ colour on it.
  const auto paper = static_cast<std::uint8_t>(colour & 15);
  // On colour 7, ink 15 shows as 15 ^ 7 = 8, just as filling first and then applying the
  // exclusive-or would give.
  const auto ink = static_cast<std::uint8_t>((call.bl ^ paper) & 15);
  DrawPlainGlyphs(call.dl, call.dh, call.text.substr(0, call.cx), ink, paper);
  FillPixels(right, top, right, bottom, colour);
}

const Vga::GlyphRowTable& Vga::GlyphRows(std::uint8_t ink, std::uint8_t paper) {
  // One table for each pair of colours, made when first asked for and then kept: ink 8 on paper 7
  // has index 8 * 16 + 7 = 135.
  std::unique_ptr<GlyphRowTable>& table = glyphRowTables_[(ink & 15) << 4 | (paper & 15)];
  if (!table) {
    table = std::make_unique<GlyphRowTable>();
    for (int bits = 0; bits < 256; ++bits) {
      (*table)[bits] = GlyphRow(static_cast<std::uint8_t>(bits), ink & 15, paper & 15);
    }
  }
  return *table;
}

// Overwrites whole cells, so nothing of the old pixels shows through; bit 7 of ink has no meaning
// here, as GlyphRows keeps the low four bits.
void Vga::DrawPlainGlyphs(int column, int row, std::string_view characters, std::uint8_t ink,
                          std::uint8_t paper) {
  if (row < 0 || row >= kGraphicsRows || column < 0 || column >= kTextColumns) return;
  const int count = std::min(static_cast<int>(characters.size()), kTextColumns - column);
  const GlyphRowTable& rows = GlyphRows(ink, paper);
  const std::uint8_t* font = VgaFont().data();
  std::uint8_t* cell = &framebuffer_[row * kCellHeight * kWidth + column * kCellWidth];
  for (int i = 0; i < count; ++i, cell += kCellWidth) {
    const std::uint8_t* glyph = font + static_cast<std::uint8_t>(characters[i]) * kCellHeight;
    for (int fontLine = 0; fontLine < kCellHeight; ++fontLine) {
      StoreRow(cell + fontLine * kWidth, rows[glyph[fontLine]]);
    }
  }
  Changed();
}

std::uint8_t Vga::TextAttribute() const {
  // Foreground 14 on background 1 gives 0x1E. The background keeps three bits, so bit 7 is clear.
  return static_cast<std::uint8_t>(((background_ & 7) << 4) | (foreground_ & 15));
}

void Vga::PutTextCell(int column, int row, std::uint8_t character) {
  if (column < 0 || column >= kTextColumns || row < 0 || row >= kTextRows) return;
  text_[row * kTextColumns + column] = {character, TextAttribute()};
  Changed();
}

// Bit 1 of al says that each character is followed by its attribute, bit 0 that the cursor moves
// to the end of what was written. cx counts characters, not bytes, so 3 pairs take 6 bytes; text
// that ends sooner stops the writing. Unlike in Print, control characters are drawn as glyphs.
void Vga::WriteString(const WriteStringCall& call) {
  const bool pairs = (call.al & 2) != 0;
  const bool graphics = mode_ == VideoMode::kGraphics;
  const int rows = graphics ? kGraphicsRows : kTextRows;
  int row = call.dh;
  int column = call.dl;
  // In graphics the glyphs of one text row are gathered and drawn together.
  std::array<GlyphCell, kTextColumns> run;
  int runStart = column;
  int runCount = 0;
  const auto drawRun = [&] {
    DrawGlyphs(runStart, row, run.data(), runCount);
    runCount = 0;
  };
  for (std::size_t i = 0; i < call.cx; ++i) {
    const std::size_t at = pairs ? 2 * i : i;
    if (at >= call.text.size()) break;
    const auto character = static_cast<std::uint8_t>(call.text[at]);
    std::uint8_t attribute = call.bl;
    if (pairs && at + 1 < call.text.size())
      attribute = static_cast<std::uint8_t>(call.text[at + 1]);
    if (graphics) {
      if (runCount == 0) runStart = column;
      if (column < kTextColumns) run[runCount++] = {character, attribute};
    } else if (column < kTextColumns && row < kTextRows) {
      text_[row * kTextColumns + column] = {character, attribute};
      Changed();
    }
    if (++column == kTextColumns) {
      // Before row changes and before any scroll: drawRun uses the current row, and the scroll has
      // to carry these glyphs up too.
      if (graphics) drawRun();
      column = 0;
      // Wrapping happens as soon as the last column is filled, so a string ending in the bottom
      // right cell scrolls as well.
      if (++row == rows) {
        ScrollUp();
        row = rows - 1;
      }
    }
  }
  if (graphics) drawRun();
  if (call.al & 1) {
    cursorRow_ = std::min(row, rows - 1) + 1;
    cursorColumn_ = std::min(column, kTextColumns - 1) + 1;
  }
}

void Vga::ScrollUp() {
  if (mode_ == VideoMode::kGraphics) {
    const auto band = static_cast<std::ptrdiff_t>(kCellHeight) * kWidth;
    // A forward copy, which is right for overlapping ranges when the target begins before the
    // source.
    std::copy(framebuffer_.begin() + band, framebuffer_.end(), framebuffer_.begin());
    std::fill(framebuffer_.end() - band, framebuffer_.end(), std::uint8_t{0});
  } else {
    std::copy(text_.begin() + kTextColumns, text_.end(), text_.begin());
    // The new bottom line takes the current text colours, whereas in graphics it is colour 0.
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

// Rows and columns count from 1 and are clamped: row 40, column 0 in text mode becomes row 25,
// column 1. Changed is called only if a shown cursor really moved.
void Vga::Locate(int row, int column) {
  const int rows = mode_ == VideoMode::kGraphics ? kGraphicsRows : kTextRows;
  const int oldRow = std::exchange(cursorRow_, std::clamp(row, 1, rows));
  const int oldColumn = std::exchange(cursorColumn_, std::clamp(column, 1, kTextColumns));
  if (textCursorShown_ && (oldRow != cursorRow_ || oldColumn != cursorColumn_)) Changed();
}

// Takes the row before the column, both from 0, the reverse of PutTextCell. An unchanged cell
// makes no Changed call.
void Vga::SetTextCell(int row, int column, TextCell cell) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  TextCell& held = text_[row * kTextColumns + column];
  if (held.character == cell.character && held.attribute == cell.attribute) return;
  held = cell;
  Changed();
}

void Vga::ShowTextCursor(bool shown) {
  if (std::exchange(textCursorShown_, shown) != shown) Changed();
}

void Vga::SetTextColours(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

// The column stays, so Print resets it itself when it wraps; on the last row the text moves up and
// the cursor row stays.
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
      // SetTextColours keeps foreground_ below 16, so bit 7 is clear and the glyph is drawn opaque
      // on colour 0; the background colour plays no part in graphics.
      const GlyphCell cell{character, static_cast<std::uint8_t>(foreground_)};
      DrawGlyphs(cursorColumn_ - 1, cursorRow_ - 1, &cell, 1);
    } else {
      PutTextCell(cursorColumn_ - 1, cursorRow_ - 1, character);
    }
    if (++cursorColumn_ > kTextColumns) {
      cursorColumn_ = 1;
      NewLine();
    }
  }
}

// The underline of the VGA text cursor: scan lines 13 and 14 of its cell, in
// the cell's foreground colour.
void Vga::DrawTextCursor(ScreenImage& image) const {
  const int row = std::min(cursorRow_, kTextRows) - 1;
  const int column = cursorColumn_ - 1;
  const auto ink = static_cast<std::uint8_t>(text_[row * kTextColumns + column].attribute & 15);
  for (int line = 13; line <= 14; ++line) {
    auto* pixels = &image.indices[(row * kCellHeight + line) * kWidth + column * kCellWidth];
    std::fill(pixels, pixels + kCellWidth, ink);
  }
}

ScreenImage Vga::Render(bool cursorPhase) const {
  ScreenImage image;
  for (int attribute = 0; attribute < 16; ++attribute) {
    image.palette[attribute] = ColourToRgb(palette_[attribute]);
  }
  image.width = kWidth;
  if (mode_ == VideoMode::kGraphics) {
    image.height = kHeight;
    // Graphics pixels go out as colour numbers beside the palette; the cursor and its phase matter
    // in text mode alone.
    image.indices = Framebuffer();
    return image;
  }
  image.height = kTextRows * kCellHeight;
  image.indices.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  const auto& font = VgaFont();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = text_[row * kTextColumns + column];
      const auto ink = static_cast<std::uint8_t>(cell.attribute & 15);
      // Three bits of paper: attribute 0x1E is ink 14 on paper 1, and bit 7 has no effect.
      const auto paper = static_cast<std::uint8_t>((cell.attribute >> 4) & 7);
      for (int line = 0; line < kCellHeight; ++line) {
        StoreRow(&image.indices[(row * kCellHeight + line) * kWidth + column * kCellWidth],
                 GlyphRow(font[cell.character * kCellHeight + line], ink, paper));
      }
    }
  }
  if (textCursorShown_ && cursorPhase) DrawTextCursor(image);
  return image;
}

}  // namespace tivro::pc
