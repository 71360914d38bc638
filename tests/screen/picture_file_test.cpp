/*
 * Checks the planar picture format in memory and then its drawing on an emulated VGA screen. The
 * format tests compare encoded bytes by hand, send pictures through encoding and back, and feed
 * the decoder damaged input. The drawing tests write encoded pictures into a scratch directory,
 * draw them by name and read pixels back, so they rely on the encoder that the format tests cover.
 */
#include "screen/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/runtime_error.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using namespace std::string_literals;
using testing::ErrorOf;

Picture Patterned(int width, int height) {
  Picture picture{width, height, {}};
  // The row number is added to the step of 7, so a row need not repeat the one above: at width 8,
  // pixel 0 is 0 but pixel 8 is (56 + 1) % 16 = 9.
  for (int i = 0; i < width * height; ++i) picture.colours.push_back((i * 7 + i / width) % 16);
  return picture;
}

TEST(PictureFile, EncodesRowsAsPlaneSlicesFromPlaneThreeDown) {
  Picture picture{9, 1, std::vector<std::uint8_t>(9, 0)};
  picture.colours[0] = 8;
  // Colour 6 has bits 2 and 1 set, so pixel 1 appears as 0x40 in two slices. Pixel 8 opens the
  // second byte of each slice.
  picture.colours[1] = 6;
  picture.colours[8] = 1;
  // The s suffix covers all the joined pieces and keeps the zero bytes, at which a plain C string
  // would end. The data count 0x0C is 4 bytes of size plus 4 planes of 2 bytes.
  const std::string expected =
      "\xFD\0\0\0\0\x0C\0"  // signature, segment, offset, data bytes
      "\x09\0\x01\0"        // width, height
      "\x80\0"
      "\x40\0"
      "\x40\0"
      "\0\x80"s;
  EXPECT_EQ(EncodePicture(picture), expected);
  EXPECT_EQ(DecodePicture(expected), picture);
}

TEST(PictureFile, RoundTripsNarrowAndWideRows) {
  struct Case {
    int width, height;
    std::size_t fileSize;
  };
  // Each size is 7 header bytes, 4 for width and height, then 4 planes per row, each rounded up to
  // whole bytes: 61 pixels take 8.
  for (const Case& test : {Case{1, 3, 7 + 4 + 4 * 1 * 3}, Case{8, 2, 7 + 4 + 4 * 1 * 2},
                           Case{9, 2, 7 + 4 + 4 * 2 * 2}, Case{61, 36, 7 + 4 + 4 * 8 * 36}}) {
    SCOPED_TRACE(test.width);
    const Picture picture = Patterned(test.width, test.height);
    const std::string bytes = EncodePicture(picture);
    EXPECT_EQ(bytes.size(), test.fileSize);
    EXPECT_EQ(DecodePicture(bytes), picture);
    // Bytes beyond the data, making the length even or odd, change nothing.
    EXPECT_EQ(DecodePicture(bytes + "x"), picture);
    EXPECT_EQ(DecodePicture(bytes + "xy"), picture);
  }
}

TEST(PictureFile, IgnoresSpareDataBytesAndBitsBeyondTheWidth) {
  // The count of 10 covers 4 size bytes, the 4 slices a row of 3 pixels needs, and 2 spare bytes.
  // Only the top three bits of each 0xFF are pixels.
  std::string bytes =
      "\xFD\0\0\0\0\x0A\0"
      "\x03\0\x01\0"
      "\xFF\xFF\xFF\xFF"
      "\x55\x55"s;
  const Picture picture = DecodePicture(bytes);
  EXPECT_EQ(picture, (Picture{3, 1, {15, 15, 15}}));
}

TEST(PictureFile, RefusesDamagedFiles) {
  const std::string good = EncodePicture(Patterned(9, 2));
  std::string wrongSignature = good;
  wrongSignature[0] = '\xFE';
  std::string zeroWidth = good;
  // Bytes 7 and 8, right after the header, hold the width.
  zeroWidth[7] = zeroWidth[8] = '\0';
  // The count matches the bytes present, so this is not a read past the end; the size itself asks
  // for 4 * 2 * 10 = 80 bytes of pixels.
  const std::string shortData =
      "\xFD\0\0\0\0\x04\0"
      "\x09\0\x0A\0"s;  // 9x10 in 4 bytes
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  };
  const std::vector<Case> cases = {
      {"empty", "", kInputPastEnd},
      {"cut header", good.substr(0, 6), kInputPastEnd},
      {"cut data", good.substr(0, good.size() - 1), kInputPastEnd},
      {"wrong signature", wrongSignature, kBadFileMode},
      {"zero width", zeroWidth, kIllegalFunctionCall},
      {"data too short for the size", shortData, kIllegalFunctionCall},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ErrorOf([&] { DecodePicture(test.bytes); }), test.error);
  }
}

class DrawPictureTest : public ::testing::Test {
 protected:
  DrawPictureTest() {
    pc.machine.SetMode(pc::VideoMode::kGraphics);
    // The background is 2, not 0, so that a drawn black pixel differs from an untouched one.
    Video().FillBox(0, 0, 639, 479, 2);
  }
  pc::Vga& Video() { return pc.machine.Video(); }

  // Must stay declared before pc, whose initializer uses its path.
  testing::ScratchDirectory home;
  testing::NullMachine pc{home.Slashed()};
};

TEST_F(DrawPictureTest, PutsThePictureExactlyAtItsPixel) {
  home.Write("datok", EncodePicture(Picture{2, 2, {9, 0, 15, 4}}));
  DrawPicture("datok", 3, 5);
  EXPECT_EQ(Video().Pixel(3, 5), 9);
  EXPECT_EQ(Video().Pixel(4, 5), 0);
  EXPECT_EQ(Video().Pixel(3, 6), 15);
  EXPECT_EQ(Video().Pixel(4, 6), 4);
  // One neighbour on each side: left, right, above and below.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 5}, {5, 5}, {3, 4}, {4, 7}}) {
    EXPECT_EQ(Video().Pixel(x, y), 2);
  }
}

TEST_F(DrawPictureTest, MissingFileDrawsNothing) {
  const auto before = Video().Generation();
  DrawPicture("tivro.2", 54, 8);
  EXPECT_EQ(Video().Generation(), before);
}

// Damaged pictures and pictures off the screen: bad_picture_file_test.cpp.

// A picture replaced, damaged or deleted between two drawings shows or fails
// as it is at the second one.
TEST_F(DrawPictureTest, EveryDrawingTakesTheFileAsItIsNow) {
  std::string damaged = EncodePicture(Picture{1, 1, {4}});
  damaged[0] = '\xFC';
  // The steps run in order on the file the previous one left. An origin of 2 means nothing was
  // drawn.
  const struct {
    const char* change;
    std::function<void()> apply;
    int error;
    int origin;
  } steps[] = {
      {"written",
       [&] {
         home.Write("datok", EncodePicture(Picture{1, 1, {9}}));
       },
       0, 9},
      {"rewritten in place",
       [&] {
         // Same name and same 15 bytes as before, so the file's length cannot reveal the change.
         home.Write("datok", EncodePicture(Picture{1, 1, {4}}));
       },
       0, 4},
      {"damaged", [&] { home.Write("datok", damaged); }, kBadFileMode, 2},
      {"back under another case",
       [&] {
         std::filesystem::remove(home.Path() / "datok");
         home.Write("DATOK", EncodePicture(Picture{1, 1, {12}}));
       },
       0, 12},
      {"deleted", [&] { std::filesystem::remove(home.Path() / "DATOK"); }, 0, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // Clears the previous step's pixel, which would otherwise pass for a new drawing or hide that
    // none took place.
    Video().SetPixel(0, 0, 2);
    EXPECT_EQ(ErrorOf([] { DrawPicture("datok", 0, 0); }), step.error);
    EXPECT_EQ(Video().Pixel(0, 0), step.origin);
  }
}

}  // namespace
}  // namespace tivro
