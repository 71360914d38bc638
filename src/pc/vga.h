// The VGA adapter as the front end uses it: the 640x480 16-colour graphics mode
// (mode 12h) and the 80x25 colour text mode (mode 3), with the video BIOS
// services on top (write string, teletype output). The adapter itself is in
// vga.cpp, the drawing primitives in vga_draw.cpp, the BIOS in int10_video_bios.cpp.
#pragma once

#include <array>
#include <cstdint>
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
  void SetPixel(int x, int y, int colour);  // clipped
  int Pixel(int x, int y) const;            // -1 off the screen
  // Replaces a width x height rectangle at (x, y) with colours 0..15, row by row.
  void PutImage(int x, int y, int width, int height, const std::uint8_t* colours);
  const std::vector<std::uint8_t>& Framebuffer() const { return framebuffer_; }

  // int 10h, AH = 13h.
  void WriteString(const WriteStringCall& call);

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
  // One cell of the text screen, 0-based, as a program on the console writes it.
  void SetTextCell(int row, int column, TextCell cell);
  // The attribute controller's blink-enable bit, set by every mode set: bit 7
  // of a text attribute is then the blink bit (the front end sets it nowhere,
  // so it is shown steady); cleared, it brightens the background, which gives
  // a program on the console 16 background colours.
  void SetBlinkEnabled(bool enabled);
  // The background colour 0..15 an attribute shows.
  int TextBackground(std::uint8_t attribute) const {
    return blinkEnabled_ ? (attribute >> 4) & 7 : attribute >> 4;
  }
  // The text cursor, an underline in its cell, is shown only while a program
  // on the console has it on.
  void ShowTextCursor(bool shown);
  bool TextCursorShown() const { return textCursorShown_; }

  // What the monitor shows now (the mouse pointer is never part of it). The
  // text cursor blinks: `cursorPhase` says whether it is in its lit half.
  ScreenImage Render(bool cursorPhase = true) const;

  // Grows on every visible change: pixels, palette, text or mode.
  std::uint64_t Generation() const { return generation_; }

 private:
  // One character cell of the graphics screen: the glyph's pixels in colour
  // bits 0..3, exclusive-or when bit 7 is set, otherwise on black.
  void DrawGlyph(int column, int row, std::uint8_t character, std::uint8_t attribute);
  // Rounded corners in any order, clipped.
  void FillPixels(int x1, int y1, int x2, int y2, int colour);

  void PutTextCell(int column, int row, std::uint8_t character);
  void NewLine();
  void DrawTextCursor(ScreenImage& image) const;
  void ScrollUp();                     // one text row, in either mode
  std::uint8_t TextAttribute() const;  // from the text colours
  int Rows() const;                    // text rows of the current mode
  void Changed() { ++generation_; }

  VideoMode mode_ = VideoMode::kText;
  std::vector<std::uint8_t> framebuffer_;
  std::array<std::uint8_t, 16> palette_ = kDefaultPalette;
  std::array<TextCell, kTextColumns * kTextRows> text_{};
  int foreground_ = 7;
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool textCursorShown_ = false;
  bool blinkEnabled_ = true;
  std::uint64_t generation_ = 0;
};

// The 8x16 font for all 256 characters: 16 bytes a glyph, top row first,
// most significant bit leftmost.
const std::array<std::uint8_t, 256 * 16>& VgaFont();

}  // namespace tivro::pc
