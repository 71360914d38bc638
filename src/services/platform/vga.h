// The VGA adapter as the front end uses it: the 640x480 16-colour graphics mode
// (mode 12h) and the 80x25 colour text mode (mode 3), with the video BIOS
// services on top (write string, teletype output).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tivro::pc {

enum class VideoMode { kText, kGraphics };

// Registers of int 10h, AH = 13h (write string). ES:BP is given as the text.
struct WriteStringCall {
  std::uint8_t al = 0;    // bit 0: move the cursor, bit 1: text holds attribute bytes
  std::uint8_t bl = 0;    // attribute; in graphics bit 7 selects exclusive-or
  std::uint8_t bh = 0;    // display page
  std::uint16_t cx = 0;   // number of characters
  std::uint8_t dh = 0;    // row, zero-based
  std::uint8_t dl = 0;    // column, zero-based
  std::string_view text;  // ES:BP
};

// Lines along a row or a column and filled boxes, gathered to be drawn together
// in the order given: the result is that of Vga::Line and Vga::FillBox called
// one after the other. A line that is neither is drawn as such, in its turn.
class BoxList {
 public:
  void Line(double x1, double y1, double x2, double y2, int colour);
  void FillBox(double x1, double y1, double x2, double y2, int colour);
  // The same for whole coordinates, which need no rounding.
  void Line(int x1, int y1, int x2, int y2, int colour) {
    Item item{Held(x1), Held(y1), Held(x2), Held(y2), colour & 15, 0};
    item.slanted = item.x1 != item.x2 && item.y1 != item.y2 ? 1 : 0;
    anySlanted_ = anySlanted_ || item.slanted != 0;
    Add(item);
  }
  void FillBox(int x1, int y1, int x2, int y2, int colour) {
    Add({Held(x1), Held(y1), Held(x2), Held(y2), colour & 15, 0});
  }

  // Rounded but not yet clipped; corners in any order. Items are kept
  // relative to the first item's first corner, so that lists alike compare
  // equal wherever they are drawn.
  struct Item {
    int x1, y1, x2, y2;
    int colour;
    int slanted;  // a line neither along a row nor a column, drawn as a line
  };
  std::size_t Size() const { return count_ + more_.size(); }
  const Item& At(std::size_t k) const { return k < kKept ? kept_[k] : more_[k - kKept]; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  bool AnySlanted() const { return anySlanted_; }
  // The box around all items, relative and inclusive: left, top, right, bottom.
  std::array<int, 4> Extent() const { return {left_, top_, right_, bottom_}; }
  bool SameItems(const std::vector<Item>& items) const;
  // The same items elsewhere: what was gathered once is drawn again, moved.
  void MoveBy(int dx, int dy) {
    originX_ += dx;
    originY_ += dy;
  }

 private:
  void Add(Item item) {
    if (count_ == 0) {
      originX_ = item.x1;
      originY_ = item.y1;
    }
    item.x1 -= originX_;
    item.x2 -= originX_;
    item.y1 -= originY_;
    item.y2 -= originY_;
    left_ = std::min({left_, item.x1, item.x2});
    top_ = std::min({top_, item.y1, item.y2});
    right_ = std::max({right_, item.x1, item.x2});
    bottom_ = std::max({bottom_, item.y1, item.y2});
    if (count_ < kKept) {
      kept_[count_++] = item;
    } else {
      more_.push_back(item);
    }
  }
  // Coordinates are 16-bit on the adapter.
  static int Held(int value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }

  // A panel's lines fit in place; only deep rings reach for the heap.
  static constexpr std::size_t kKept = 48;
  std::array<Item, kKept> kept_;
  std::size_t count_ = 0;
  std::vector<Item> more_;
  bool anySlanted_ = false;
  int originX_ = 0;
  int originY_ = 0;
  int left_ = 65535;
  int top_ = 65535;
  int right_ = -65535;
  int bottom_ = -65535;
};

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

// An image of the screen as the monitor would show it: colour indices plus the
// 16 RGB colours they stand for. Graphics mode gives 640x480, text mode 640x400.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::array<std::array<std::uint8_t, 3>, 16> palette{};
};

class Vga {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;      // text mode
  static constexpr int kGraphicsRows = 30;  // text cells in the graphics mode
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  static constexpr std::array<std::uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                   56, 57, 58, 59, 60, 61, 62, 63};

  Vga();

  VideoMode Mode() const { return mode_; }
  // A mode set clears the screen, homes the cursor and loads the default palette.
  void SetMode(VideoMode mode);

  // Palette: attribute 0..15 to one of the 64 colours (2 bits per RGB channel).
  void SetPaletteEntry(int attribute, int colour);
  void RestoreDefaultPalette();
  std::uint8_t PaletteEntry(int attribute) const { return palette_[attribute & 15]; }
  // RGB of a 64-colour value: each channel's two bits as 0x00, 0x55, 0xAA, 0xFF.
  static std::array<std::uint8_t, 3> ColourToRgb(int colour);

  // Graphics primitives. Coordinates are rounded to whole pixels and clipped;
  // corners may come in any order; both end points belong to lines and boxes.
  void Line(double x1, double y1, double x2, double y2, int colour);
  void Box(double x1, double y1, double x2, double y2, int colour);
  void FillBox(double x1, double y1, double x2, double y2, int colour);
  void DrawBoxes(const BoxList& list);
  void SetPixel(int x, int y, int colour);  // clipped
  int Pixel(int x, int y) const;            // -1 off the screen
  // Replaces a width x height rectangle at (x, y) with colours 0..15, row by row.
  void PutImage(int x, int y, int width, int height, const std::uint8_t* colours);
  const std::vector<std::uint8_t>& Framebuffer() const { return framebuffer_; }

  // int 10h, AH = 13h.
  void WriteString(const WriteStringCall& call);
  // FillBox and then WriteString, as a text is put on its own background.
  // Where the string's cells lie just inside the box, each pixel is written once.
  void FillBoxThenWriteString(double x1, double y1, double x2, double y2, int colour,
                              const WriteStringCall& call);

  // Teletype-style output used by messages: works in both modes. In graphics the
  // glyphs are drawn in the foreground colour on background 0.
  void ClearScreen();
  void Locate(int row, int column);    // 1-based
  void Print(std::string_view cp437);  // CR and LF move the cursor; the screen scrolls
  void SetForeground(int colour) { foreground_ = colour & 15; }
  void SetTextColours(int foreground, int background);
  int CursorRow() const { return cursorRow_; }        // 1-based
  int CursorColumn() const { return cursorColumn_; }  // 1-based
  const std::array<TextCell, kTextColumns * kTextRows>& TextScreen() const { return text_; }

  // What the monitor shows now (the mouse pointer is never part of it).
  ScreenImage Render() const;

  // Grows on every visible change: pixels, palette, text or mode.
  std::uint64_t Generation() const { return generation_; }

 private:
  // A character with its BIOS attribute: colour in bits 0..3, bit 7 exclusive-or.
  struct GlyphCell {
    std::uint8_t character = 0;
    std::uint8_t attribute = 0;
  };
  // Glyphs of one ink on one paper side by side on one text row, each pixel
  // written once.
  void DrawPlainGlyphs(int column, int row, std::string_view characters, std::uint8_t ink,
                       std::uint8_t paper);
  // The 8 pixels of each font row pattern, for one ink on one paper.
  using GlyphRowTable = std::array<std::uint64_t, 256>;
  const GlyphRowTable& GlyphRows(std::uint8_t ink, std::uint8_t paper);
  // Cells side by side on one text row, on black where not exclusive-or.
  void DrawGlyphs(int column, int row, const GlyphCell* cells, int count);
  // Rounded corners in any order, clipped.
  void FillPixels(int x1, int y1, int x2, int y2, int colour);
  // Rounded end points; lines along a row or a column are filled as boxes.
  void DrawLine(int ax, int ay, int bx, int by, int colour);

  // The ways of drawing a box list; the latter two decline where they cannot.
  void DrawOneByOne(const BoxList& list);
  bool DrawRepeatingRows(const BoxList& list);
  bool DrawKeptGroup(const BoxList& list, int left, int top, int right, int bottom);
  // A box list as composed once, relative to its extent's top left corner.
  struct KeptGroup {
    std::vector<BoxList::Item> items;  // as in the list
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // of the list's extent
  };

  void PutTextCell(int column, int row, std::uint8_t character);
  void NewLine();
  void ScrollUp();                     // one text row, in either mode
  std::uint8_t TextAttribute() const;  // from the text colours
  void Changed() { ++generation_; }

  VideoMode mode_ = VideoMode::kText;
  std::vector<std::uint8_t> framebuffer_;
  std::array<std::uint8_t, 16> palette_ = kDefaultPalette;
  std::array<TextCell, kTextColumns * kTextRows> text_{};
  int foreground_ = 7;
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint64_t generation_ = 0;
  std::vector<KeptGroup> keptGroups_;
  std::array<std::unique_ptr<GlyphRowTable>, 256> glyphRowTables_;  // by ink and paper
  std::size_t nextKeptGroup_ = 0;
};

// The 8x16 font for all 256 characters: 16 bytes a glyph, top row first,
// most significant bit leftmost.
const std::array<std::uint8_t, 256 * 16>& VgaFont();

}  // namespace tivro::pc
