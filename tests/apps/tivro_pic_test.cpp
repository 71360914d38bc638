/*
 * Checks the conversion between PNG files and the picture files that LoadPicture reads, mostly by
 * running the built tivro-pic and looking at its exit status, output and files. The PNG reader and
 * writers are tested first, inside the test process, because the later tests use them to make
 * inputs and to look at results. Each test has a scratch directory of its own, so the tests can
 * run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/png_image.h"
#include "pc/vga.h"
#include "screen/picture_file.h"
#include "support/null_host.h"
#include "support/picture_places.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

std::string Asset(const char* name) {
  return std::string(TIVRO_HOME_DIR) + "/" + name;
}

TEST(Png, IndexedAndRgbImagesRoundTrip) {
  testing::ScratchDirectory scratch;
  const std::vector<os::Rgb> palette = {{0, 0, 0}, {0xAA, 0x55, 0}, {0xFF, 0xFF, 0xFF}};
  os::WriteIndexedPng(scratch.File("i.png"), 3, 2, {0, 1, 2, 2, 1, 0}, palette);
  const os::PngImage indexed = os::ReadPng(scratch.File("i.png"));
  EXPECT_TRUE(indexed.indexed);
  EXPECT_EQ(indexed.width, 3);
  EXPECT_EQ(indexed.indices, (std::vector<std::uint8_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(indexed.palette, palette);

  os::WriteRgbPng(scratch.File("c.png"), 1, 2, {{1, 2, 3}, {250, 251, 252}});
  const os::PngImage rgb = os::ReadPng(scratch.File("c.png"));
  EXPECT_FALSE(rgb.indexed);
  EXPECT_EQ(rgb.rgb, (std::vector<os::Rgb>{{1, 2, 3}, {250, 251, 252}}));

  scratch.Write("bad.png", "not a PNG at all");
  EXPECT_THROW(os::ReadPng(scratch.File("bad.png")), std::runtime_error);
  EXPECT_THROW(os::ReadPng(scratch.File("missing.png")), std::runtime_error);
}

TEST(TivroPic, PicturesSurviveTheWayThroughPng) {
  testing::ScratchDirectory scratch;
  for (const testing::PicturePlace& place : testing::kPicturePlaces) {
    SCOPED_TRACE(place.name);
    const std::string png = scratch.File(std::string(place.name) + ".png");
    const std::string back = scratch.File(place.name);
    // ASSERT rather than EXPECT, because the lines after it read the file this run has to leave.
    ASSERT_EQ(testing::RunBuiltProgram("tivro-pic", {"to-png", Asset(place.name), png}).status, 0);
    const os::PngImage image = os::ReadPng(png);
    EXPECT_TRUE(image.indexed);
    // Entry 6 is the brown of the standard 16 colours, whose green is halved to 0x55; a palette
    // computed from the colour bits alone would give 0xAA here.
    EXPECT_EQ(image.palette[6], (os::Rgb{0xAA, 0x55, 0x00}));
    ASSERT_EQ(testing::RunBuiltProgram("tivro-pic", {"from-png", png, back}).status, 0);
    // Compares whole files, so the header and the pixel encoding must come back byte for byte, not
    // only the pixels.
    EXPECT_EQ(scratch.Read(place.name), testing::ScratchDirectory::ReadFile(Asset(place.name)));
  }
}

TEST(TivroPic, TrueColourPngTakesTheNearestStandardColours) {
  testing::ScratchDirectory scratch;
  // No pixel is an exact palette colour. The second, for example, differs from entry 6 (0xAA,
  // 0x55, 0x00) by only 10, 11 and 16.
  os::WriteRgbPng(scratch.File("in.png"), 4, 1,
                  {{10, 0, 0}, {0xA0, 0x60, 0x10}, {0x50, 0x50, 0x60}, {0xF0, 0xF0, 0x40}});
  ASSERT_EQ(testing::RunBuiltProgram("tivro-pic",
                                     {"from-png", scratch.File("in.png"), scratch.File("pic")})
                .status,
            0);
  EXPECT_EQ(LoadPicture(scratch.File("pic")), (Picture{4, 1, {0, 6, 8, 14}}));
}

TEST(TivroPic, RefusesBadInputWithReasons) {
  testing::ScratchDirectory scratch;
  // The s suffix keeps the NUL bytes; as a plain C string the content would end after its first
  // byte.
  scratch.Write("wrong",
                "\x01\0\0\0\0\x0C\0"
                "\x09\0\x01\0"
                "\x80\0\x40\0\x40\0\0\x80"s);
  // The palette has 17 entries, so index 16 is valid in the PNG itself but one past the 16 colours
  // a picture can use.
  os::WriteIndexedPng(scratch.File("wide.png"), 1, 1, {16}, std::vector<os::Rgb>(17, {0, 0, 0}));
  // One column too wide with a height well inside the limit, so the width alone must cause the
  // refusal; 641 * 2 gives the 1282 indices.
  os::WriteIndexedPng(scratch.File("huge.png"), 641, 2, std::vector<std::uint8_t>(1282, 0),
                      {{0, 0, 0}});
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 1 stands for files that cannot be converted, status 2 for a wrong command line.
  const std::vector<Case> cases = {
      {{"to-png", scratch.File("wrong"), scratch.File("o.png")}, 1, "error 54"},
      {{"to-png", scratch.File("none"), scratch.File("o.png")}, 1, "error 53"},
      {{"from-png", scratch.File("wide.png"), scratch.File("p")}, 1, "palette index 16"},
      {{"from-png", scratch.File("wrong"), scratch.File("p")}, 1, "wrong"},
      {{"from-png", scratch.File("huge.png"), scratch.File("p")},
       1,
       "641x2 is larger than 640x480"},
      {{"to-png", scratch.File("wrong")}, 2, "OUT.png"},
      {{"convert"}, 2, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments.front());
    const auto result = testing::RunBuiltProgram("tivro-pic", test.arguments);
    EXPECT_EQ(result.status, test.status);
    EXPECT_THAT(result.err, HasSubstr(test.message));
  }
  EXPECT_EQ(testing::RunBuiltProgram("tivro-pic", {"--version"}).out,
            "tivro-pic " TIVROSET_VERSION "\n");
}

}  // namespace
}  // namespace tivro
