/*
 * Draws lines, boxes, strings and images on the emulated adapter and reads the result back.
 * Graphics tests look at single pixels or gather all pixels of one colour, text tests look at the
 * character cells, and Render supplies the finished picture with its palette. Expected letters are
 * taken from the adapter's own font, so no bitmaps are stored here. A mode set blanks the screen,
 * which is how a test gets a fresh one. Locate and the cursor count from 1, while pixels and the
 * cells given to WriteString count from 0.
 */
#include "pc/vga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivro::pc {
namespace {

using Point = std::pair<int, int>;

class VgaTest : public ::testing::Test {
 protected:
  VgaTest() { vga.SetMode(VideoMode::kGraphics); }

  // Every pixel of the colour, in reading order.
  std::vector<Point> PixelsOf(int colour) const {
    std::vector<Point> found;
    for (int y = 0; y < Vga::kHeight; ++y) {
      for (int x = 0; x < Vga::kWidth; ++x) {
        if (vga.Pixel(x, y) == colour) found.emplace_back(x, y);
      }
    }
    return found;
  }

  // The font holds 16 bytes a character, one for each row from the top, with the highest bit
  // leftmost. Row 3 of 'A' (65) is byte 65 * 16 + 3 = 1043. x must lie in 0 to 7 and y in 0 to 15.
  static bool GlyphBit(std::uint8_t character, int x, int y) {
    return (VgaFont()[character * 16 + y] & (0x80 >> x)) != 0;
  }

  Vga vga;
};

// The ends are fractional because the adapter does the rounding. The pixels must be listed by row
// and then by column, as PixelsOf finds them, whichever way the line is drawn.
struct LineCase {
  const char* name;
  double x1, y1, x2, y2;
  std::vector<Point> pixels;
};

// In the rounded case 0.4, 0.6 and 2.4 become 0, 1 and 2. The steep line moves 2 across in 6 down:
// at row 478 x is 639.33 and rounds to 639, at row 479 it is 639.67 and rounds to 640, off the
// screen, so two pixels remain.
TEST_F(VgaTest, LinesIncludeBothEndsRoundAndClip) {
  const std::vector<LineCase> cases = {
      {"horizontal, reversed", 5, 2, 2, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"vertical", 1, 0, 1, 2, {{1, 0}, {1, 1}, {1, 2}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"single point", 4, 4, 4, 4, {{4, 4}}},
      {"rounded", 0.4, 0.6, 2.4, 0.6, {{0, 1}, {1, 1}, {2, 1}}},
      {"clipped left and top", -5, -1, 1, -1, {}},
      {"clipped at the corner", 637, 479, 645, 479, {{637, 479}, {638, 479}, {639, 479}}},
      {"steep, clipped", 639, 477, 641, 483, {{639, 477}, {639, 478}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Blanks the screen, so that colour 9 comes from this case's line alone.
    vga.SetMode(VideoMode::kGraphics);
    vga.Line(test.x1, test.y1, test.x2, test.y2, 9);
    EXPECT_EQ(PixelsOf(9), test.pixels);
  }
}

TEST_F(VgaTest, BoxOutlineAndFilledBoxTakeCornersInAnyOrder) {
  // The corners span 3 columns and 4 rows. The outline has ten pixels, and the two inside, (11,
  // 11) and (11, 12), stay untouched.
  vga.Box(12, 13, 10, 10, 4);
  EXPECT_EQ(PixelsOf(4), (std::vector<Point>{{10, 10},
                                             {11, 10},
                                             {12, 10},
                                             {10, 11},
                                             {12, 11},
                                             {10, 12},
                                             {12, 12},
                                             {10, 13},
                                             {11, 13},
                                             {12, 13}}));
  vga.FillBox(1, 3, 0, 2, 5);
  EXPECT_EQ(PixelsOf(5), (std::vector<Point>{{0, 2}, {1, 2}, {0, 3}, {1, 3}}));
  // The screen background panel reaches one pixel past the right and bottom edge.
  vga.FillBox(640, 480, 0, 0, 3);
  EXPECT_EQ(PixelsOf(3).size(), std::size_t{Vga::kWidth * Vga::kHeight});
  // Both boxes lie wholly outside, one left of column 0 and one from column 640 on. Clamping their
  // corners to the screen instead of dropping them would paint an edge column.
  vga.FillBox(-20, -20, -1, 500, 6);
  vga.FillBox(700, 0, 640, 479, 6);
  EXPECT_TRUE(PixelsOf(6).empty());
}

TEST_F(VgaTest, PixelIsMinusOneOffTheScreen) {
  vga.SetPixel(639, 479, 15);
  vga.SetPixel(640, 0, 15);  // clipped, no wrap into the next row
  EXPECT_EQ(vga.Pixel(639, 479), 15);
  EXPECT_EQ(vga.Pixel(0, 1), 0);
  for (const Point& outside : std::vector<Point>{{-1, 0}, {0, -1}, {640, 0}, {0, 480}}) {
    EXPECT_EQ(vga.Pixel(outside.first, outside.second), -1);
  }
}

TEST_F(VgaTest, PaletteEntriesAndTheDefaultPalette) {
  // Bits 0 to 2 add 0xAA to blue, green and red, bits 3 to 5 add 0x55 in the same order. 20 is 16
  // + 4: 0x55 for green and 0xAA for red, which is brown.
  EXPECT_EQ(Vga::ColourToRgb(20), (std::array<std::uint8_t, 3>{0xAA, 0x55, 0x00}));
  EXPECT_EQ(Vga::ColourToRgb(56), (std::array<std::uint8_t, 3>{0x55, 0x55, 0x55}));
  EXPECT_EQ(Vga::ColourToRgb(7), (std::array<std::uint8_t, 3>{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(Vga::ColourToRgb(63), (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF}));
  for (int attribute = 1; attribute < 16; ++attribute) vga.SetPaletteEntry(attribute, 0);
  EXPECT_EQ(vga.Render().palette[15], (std::array<std::uint8_t, 3>{0, 0, 0}));
  vga.RestoreDefaultPalette();
  // The documented default palette, and the standard 16 colours it shows.
  const int defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const std::array<std::uint8_t, 3> shown[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  for (int attribute = 0; attribute < 16; ++attribute) {
    EXPECT_EQ(vga.PaletteEntry(attribute), defaults[attribute]) << attribute;
    EXPECT_EQ(vga.Render().palette[attribute], shown[attribute]) << attribute;
  }
  // A mode set must bring back the default palette too, so the entry changed here reads 2 again
  // afterwards.
  vga.SetPaletteEntry(2, 0);
  vga.SetMode(VideoMode::kGraphics);
  EXPECT_EQ(vga.PaletteEntry(2), 2);
}

TEST_F(VgaTest, ModeSetClearsTheScreenAndHomesTheCursor) {
  vga.FillBox(0, 0, 639, 479, 12);
  vga.Locate(5, 7);
  // Taken after the drawing, so that the rise checked below comes from the mode set.
  const auto before = vga.Generation();
  vga.SetMode(VideoMode::kText);
  EXPECT_GT(vga.Generation(), before);
  EXPECT_EQ(vga.CursorRow(), 1);
  EXPECT_EQ(vga.CursorColumn(), 1);
  vga.SetMode(VideoMode::kGraphics);
  EXPECT_EQ(PixelsOf(0).size(), std::size_t{Vga::kWidth * Vga::kHeight});
}

TEST_F(VgaTest, ExclusiveOrWriteStringOverSeveralBackgrounds) {
  const std::vector<std::pair<int, int>> backgroundsAndColours = {
      {0, 7}, {7, 7}, {1, 6}, {15, 3}, {8, 15}};
  for (const auto& [background, colour] : backgroundsAndColours) {
    SCOPED_TRACE(::testing::Message() << "background " << background << ", colour " << colour);
    vga.FillBox(0, 0, 639, 47, background);
    // Bit 7 of bl asks for exclusive-or and the low bits give the colour. Cells are 8 by 16
    // pixels, so row 1, column 3 starts at pixel (24, 16). Colour 6 over background 1 shows as 7,
    // and colour 7 over background 7 as 0.
    vga.WriteString({.al = 0,
                     .bl = static_cast<std::uint8_t>(colour | 0x80),
                     .cx = 2,
                     .dh = 1,
                     .dl = 3,
                     .text = "Ab"});
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const std::uint8_t character = x < 8 ? 'A' : 'b';
        const int expected = GlyphBit(character, x % 8, y) ? (background ^ colour) : background;
        ASSERT_EQ(vga.Pixel(24 + x, 16 + y), expected) << x << "," << y;
      }
    }
    EXPECT_EQ(vga.Pixel(40, 16), background);  // the cell after the text
  }
  // Exclusive-or twice restores the background.
  vga.WriteString({.bl = 0x85, .cx = 2, .dh = 1, .dl = 3, .text = "Ab"});
  vga.WriteString({.bl = 0x85, .cx = 2, .dh = 1, .dl = 3, .text = "Ab"});
  EXPECT_EQ(vga.Pixel(24 + 3, 16 + 8), 8);
}

TEST_F(VgaTest, PlainWriteStringSetsColourOnBlackAndMayMoveTheCursor) {
  vga.FillBox(0, 0, 639, 479, 7);
  // Without bit 7 the whole cell is replaced: pixels outside the letter turn 0 instead of keeping
  // the 7 beneath. Bit 0 of al moves the cursor behind the text.
  vga.WriteString({.al = 1, .bl = 14, .cx = 1, .dh = 0, .dl = 0, .text = "W"});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(vga.Pixel(x, y), GlyphBit('W', x, y) ? 14 : 0);
  }
  EXPECT_EQ(vga.CursorColumn(), 2);
  vga.WriteString({.al = 0, .bl = 14, .cx = 1, .dh = 4, .dl = 4, .text = "W"});
  // With al 0 the cursor stays where the first call left it, although the text went to another
  // cell.
  EXPECT_EQ(vga.CursorColumn(), 2);
  EXPECT_EQ(vga.CursorRow(), 1);
}

TEST_F(VgaTest, WriteStringInTextModeFillsTheTextScreen) {
  vga.SetMode(VideoMode::kText);
  vga.WriteString({.al = 0, .bl = 0x1E, .cx = 2, .dh = 2, .dl = 79, .text = "xy"});
  const auto& screen = vga.TextScreen();
  EXPECT_EQ(screen[2 * 80 + 79].character, 'x');
  EXPECT_EQ(screen[2 * 80 + 79].attribute, 0x1E);
  EXPECT_EQ(screen[3 * 80 + 0].character, 'y');  // wrapped to the next row
  // Bit 1 of al means that each character is followed by its attribute. cx counts characters, not
  // bytes, so these four bytes are two cells.
  vga.WriteString({.al = 3, .cx = 2, .dh = 0, .dl = 0, .text = "p\x4Fq\x21"});
  EXPECT_EQ(screen[0].attribute, 0x4F);
  EXPECT_EQ(screen[1].character, 'q');
  EXPECT_EQ(screen[1].attribute, 0x21);
  EXPECT_EQ(vga.CursorColumn(), 3);
}

TEST_F(VgaTest, PrintInGraphicsUsesTheForegroundAndScrolls) {
  vga.FillBox(0, 0, 639, 479, 7);
  vga.SetForeground(6);
  vga.Locate(1, 1);
  vga.Print("I\r\nI");
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(vga.Pixel(x, y), GlyphBit('I', x, y) ? 6 : 0);
      ASSERT_EQ(vga.Pixel(x, 16 + y), GlyphBit('I', x, y) ? 6 : 0);
    }
  }
  // Only the cells printed to lose the old background; the pixel right of the letter keeps it.
  EXPECT_EQ(vga.Pixel(8, 0), 7);
  EXPECT_EQ(vga.CursorRow(), 2);
  EXPECT_EQ(vga.CursorColumn(), 2);
  // Row 30 is the last, 480 / 16, so the line feed moves the picture up 16 pixels and leaves the
  // cursor row at 30. The row that comes in at the bottom is filled with 0.
  vga.Locate(30, 1);
  vga.Print("\n");
  EXPECT_EQ(vga.CursorRow(), 30);
  EXPECT_EQ(vga.Pixel(0, 0), GlyphBit('I', 0, 0) ? 6 : 0);  // old row 2 moved up
  EXPECT_EQ(vga.Pixel(8, 0), 7);
  EXPECT_EQ(vga.Pixel(8, 479), 0);
}

TEST_F(VgaTest, TextModePrintUsesTheTextColoursAndRenders) {
  vga.SetTextColours(7, 0);
  vga.SetMode(VideoMode::kText);
  vga.SetTextColours(14, 1);
  // The last cell of the screen: 'a' fills it, and 'b' needs a new row. The scroll carries 'a' to
  // row 23, counted from 0, and 'b' opens row 24.
  vga.Locate(25, 80);
  vga.Print("ab");
  const auto& screen = vga.TextScreen();
  EXPECT_EQ(screen[23 * 80 + 79].character, 'a');  // scrolled up by one row
  // The background is in the high four bits and the foreground in the low: 1 * 16 + 14 is 0x1E.
  EXPECT_EQ(screen[23 * 80 + 79].attribute, 0x1E);
  EXPECT_EQ(screen[24 * 80 + 0].character, 'b');
  const ScreenImage image = vga.Render();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Row 24 starts at pixel row 24 * 16 = 384 of the 400.
      ASSERT_EQ(image.indices[(384 + y) * 640 + x], GlyphBit('b', x, y) ? 14 : 1);
    }
  }
  EXPECT_EQ(image.indices[0], 0);
  EXPECT_EQ(image.palette[6], (std::array<std::uint8_t, 3>{0xAA, 0x55, 0x00}));
}

TEST_F(VgaTest, PutImageReplacesOnlyItsRectangle) {
  vga.FillBox(0, 0, 20, 20, 2);
  // Two rows of three, left to right and top first, so the last value lands at (5, 6). The 0 is
  // drawn like any other colour and does not let the 2 beneath show through.
  const std::vector<std::uint8_t> colours = {1, 0, 15, 9, 8, 7};
  vga.PutImage(3, 5, 3, 2, colours.data());
  EXPECT_EQ(vga.Pixel(3, 5), 1);
  EXPECT_EQ(vga.Pixel(4, 5), 0);
  EXPECT_EQ(vga.Pixel(5, 6), 7);
  EXPECT_EQ(vga.Pixel(2, 5), 2);
  EXPECT_EQ(vga.Pixel(6, 5), 2);
  EXPECT_EQ(vga.Pixel(3, 7), 2);
}

}  // namespace
}  // namespace tivro::pc
