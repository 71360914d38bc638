/*
 * Checks DrawText pixel by pixel on the graphics screen. Column and row count from 1, in cells of
 * 8 by 16 pixels. The text gets a box in the colour found at the first cell's top-left pixel, and
 * its glyphs get that colour XOR the colour argument. Each test prepares the background first,
 * because it decides both colours.
 */
#include "kit/text_output.h"

#include <gtest/gtest.h>

#include <string>

#include "support/golden_image.h"
#include "support/null_host.h"

namespace tivro {
namespace {

class DrawTextTest : public ::testing::Test {
 protected:
  DrawTextTest() { pc.machine.SetMode(pc::VideoMode::kGraphics); }

  pc::Vga& Video() { return pc.machine.Video(); }

  static bool GlyphBit(std::uint8_t character, int x, int y) {
    // A glyph is 16 bytes, one for each row, with the leftmost pixel in the top bit.
    return (pc::VgaFont()[character * 16 + y] & (0x80 >> x)) != 0;
  }

  // Checks the cells of `text` at the top-left pixel (x0, y0): glyph pixels
  // `ink`, the others `paper`.
  void ExpectText(int x0, int y0, std::string_view text, int ink, int paper) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
          const int expected = GlyphBit(static_cast<std::uint8_t>(text[i]), x, y) ? ink : paper;
          ASSERT_EQ(Video().Pixel(x0 + 8 * static_cast<int>(i) + x, y0 + y), expected)
              << "character " << i << " at " << x << "," << y;
        }
      }
    }
  }

  testing::NullMachine pc;
};

// Column 55 and row 28 start at x = 8 * 54 = 432 and y = 16 * 27 = 432. Eleven characters take 88
// pixels, and the box runs one column further, to 520. The ink is 7 ^ 7 = 0.
TEST_F(DrawTextTest, SaveCaptionCoversItsBoxInBlackOnGrey) {
  Video().FillBox(0, 0, 639, 479, 3);
  Video().SetPixel(432, 432, 7);  // the face colour at the first cell's corner
  DrawText(55, 28, 7, "S=Speichern");
  ExpectText(432, 432, "S=Speichern", 0, 7);
  for (int y = 432; y <= 447; ++y) EXPECT_EQ(Video().Pixel(520, y), 7);
  for (int y = 431; y <= 448; ++y) {
    EXPECT_EQ(Video().Pixel(431, y), 3);
    EXPECT_EQ(Video().Pixel(521, y), 3);
  }
  for (int x = 431; x <= 521; ++x) {
    EXPECT_EQ(Video().Pixel(x, 431), 3);
    EXPECT_EQ(Video().Pixel(x, 448), 3);
  }
}

TEST_F(DrawTextTest, EmptyTextPaintsOnePixelColumn) {
  Video().FillBox(0, 0, 639, 479, 1);
  Video().SetPixel(80, 64, 5);
  DrawText(11, 5, 7, "");
  for (int y = 64; y < 80; ++y) {
    EXPECT_EQ(Video().Pixel(80, y), 5);
    EXPECT_EQ(Video().Pixel(81, y), 1);
  }
  EXPECT_EQ(Video().Pixel(80, 80), 1);
}

TEST_F(DrawTextTest, ShorterTextLeavesTheLongerTailVisible) {
  Video().FillBox(0, 0, 639, 479, 1);
  DrawText(43, 5, 6, "ABCDEFGH");
  // The second box takes its colour at the corner of the old A, where background 1 still shows; an
  // ink pixel there would have made the box 7.
  DrawText(43, 5, 6, "xy");
  const int x0 = 8 * 42;
  ExpectText(x0, 64, "xy", 7, 1);
  // The box covers the first pixel column of the third cell, the rest stays.
  for (int y = 64; y < 80; ++y) EXPECT_EQ(Video().Pixel(x0 + 16, y), 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 1; x < 8; ++x) {
      EXPECT_EQ(Video().Pixel(x0 + 16 + x, 64 + y), GlyphBit('C', x, y) ? 7 : 1);
    }
  }
  ExpectText(x0 + 24, 64, "DEFGH", 7, 1);
}

// The line covers just the top pixel row, yet its 15 fills the whole box, since one pixel decides.
TEST_F(DrawTextTest, BoxTakesTheColourOfABevelLineAtTheCorner) {
  Video().FillBox(0, 0, 639, 479, 7);
  Video().Line(0, 96, 639, 96, 15);
  DrawText(3, 7, 7, "Ok");
  ExpectText(16, 96, "Ok", 15 ^ 7, 15);
  EXPECT_EQ(Video().Pixel(32, 100), 15);
  EXPECT_EQ(Video().Pixel(33, 100), 7);
}

TEST_F(DrawTextTest, FractionalArgumentsAreRoundedWhereUsed) {
  Video().FillBox(0, 0, 639, 479, 1);
  DrawText(2.4f, 1.6f, 6.4f, "M");
  ExpectText(8, 16, "M", 7, 1);
}

TEST_F(DrawTextTest, LongTextWrapsToTheNextRowAsTheBiosDoes) {
  Video().FillBox(0, 0, 639, 479, 1);
  // Column 79 starts at x = 624, which leaves room for two cells before 640; the c goes to column
  // 1 of row 4, at y = 48.
  DrawText(79, 3, 6, "abc");
  ExpectText(624, 32, "ab", 7, 1);
  ExpectText(0, 48, "c", 1 ^ 6, 1);
}

TEST(FontTest, AllGlyphsMatchTheReviewedImage) {
  testing::NullMachine pc;
  pc.machine.SetMode(pc::VideoMode::kGraphics);
  pc.machine.Video().FillBox(0, 0, 639, 479, 7);
  const std::string hex = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    DrawText(10 + 4 * i, 5, 1, std::string(1, hex[i]));
    DrawText(6, 7 + i, 1, std::string(1, hex[i]));
  }
  for (int code = 0; code < 256; ++code) {
    // Code 0x41 lands in column 10 + 4 * 1 = 14 and row 7 + 4 = 11. The explicit length of 1 keeps
    // code 0 as a character instead of an empty text.
    DrawText(10 + 4 * (code % 16), 7 + code / 16, 7, std::string(1, static_cast<char>(code)));
  }
  EXPECT_TRUE(testing::MatchesGoldenImage(pc.machine.Video(),
                                          TIVRO_TEST_DIR "/kit/expected/all_glyphs.png"));
}

}  // namespace
}  // namespace tivro
