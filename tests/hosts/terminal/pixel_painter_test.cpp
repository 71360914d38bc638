// The screen as an image in the terminal: placed only at a whole scale, each
// protocol's image holding the screen's pixels exactly, and only what changed
// sent again.
#include "hosts/terminal/pixel_painter.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "os/png_image.h"

namespace tivro::terminal {
namespace {

pc::ScreenImage StartScreen() {
  const os::PngImage png = os::ReadPng(testing::ExpectedScreen("after_start"));
  pc::ScreenImage image{png.width, png.height, png.indices, {}};
  for (std::size_t k = 0; k < image.palette.size() && k < png.palette.size(); ++k) {
    image.palette[k] = png.palette[k];
  }
  return image;
}

// A terminal of 6x13 cells (xterm's fixed font).
TerminalSize Terminal(int columns, int rows) {
  return {columns, rows, 6 * columns, 13 * rows};
}

TEST(PixelLayout, OnlyAWholeScale) {
  struct Case {
    TerminalSize size;
    int imageWidth;
  };
  const std::vector<Case> cases = {
      {Terminal(80, 24), 0},     // 480x312: smaller than the screen, cells instead
      {Terminal(106, 40), 0},    // 636 pixels wide
      {Terminal(110, 42), 640},  // 40 rows of 13 hold 480
      {Terminal(220, 84), 1280},
      {{80, 24, 0, 0}, 0},  // pixels unknown
      // Eight times at most, however large the terminal.
      {Terminal(1000, 340), 5120},
      {Terminal(2730, 1260), 5120},
  };
  for (const auto& c : cases) {
    const PixelLayout layout = LayoutFor(c.size);
    EXPECT_EQ(layout.imageWidth, c.imageWidth) << c.size.columns << "x" << c.size.rows;
    EXPECT_EQ(layout.imageHeight * 4, layout.imageWidth * 3);
  }
}

std::string Decoded(const std::string& base64) {
  gsize length = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &length);
  std::string out(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return out;
}

// The PNG a kitty or iTerm2 image carries, its chunks joined.
std::string CarriedPng(const std::string& out, PixelProtocol protocol) {
  std::string base64;
  if (protocol == PixelProtocol::kIterm2) {
    const std::size_t start = out.find(':', out.find("\x1b]1337;File=")) + 1;
    return Decoded(out.substr(start, out.find('\a', start) - start));
  }
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
       at = out.find("\x1b_G", at + 1)) {
    const std::size_t data = out.find(';', at) + 1;
    if (out.compare(at, 7, "\x1b_Ga=d,") == 0) continue;
    base64 += out.substr(data, out.find("\x1b\\", data) - data);
  }
  return Decoded(base64);
}

// Each screen pixel as `scale` x `scale` pixels from the image's corner (the
// image ends with the terminal's last whole cell).
int Differences(const os::PngImage& png, const pc::ScreenImage& screen, int scale) {
  if (png.width < screen.width * scale || png.height < screen.height * scale) return -1;
  int differing = 0;
  for (int y = 0; y < screen.height * scale; ++y) {
    for (int x = 0; x < screen.width * scale; ++x) {
      const auto index = screen.indices[(y / scale) * screen.width + x / scale];
      const os::Rgb shown =
          png.indexed ? png.palette[png.indices[y * png.width + x]] : png.rgb[y * png.width + x];
      if (shown != screen.palette[index]) ++differing;
    }
  }
  return differing;
}

TEST(PixelPainter, KittyAndIterm2ShowTheScreenAtScaleTwo) {
  const pc::ScreenImage screen = StartScreen();
  for (const auto protocol : {PixelProtocol::kKitty, PixelProtocol::kIterm2}) {
    PixelPainter painter(protocol);
    const std::string out = painter.Update(screen, Terminal(220, 84));
    const os::PngImage png = os::DecodePng(CarriedPng(out, protocol));
    EXPECT_EQ(Differences(png, screen, 2), 0) << static_cast<int>(protocol);
    if (protocol == PixelProtocol::kKitty) {
      EXPECT_NE(out.find("a=T,f=100,"), std::string::npos);
      EXPECT_LT(out.size(), 200'000u);  // compressed, where raw pixels take megabytes
    }
  }
}

// A change to one cell's last pixel column is a change of that cell.
TEST(PixelPainter, KittyReplacesWhatItCovers) {
  pc::ScreenImage screen = StartScreen();
  PixelPainter painter(PixelProtocol::kKitty);
  painter.Update(screen, Terminal(110, 42));
  screen.indices[200 * screen.width + 305] ^= 1;
  const std::string first = painter.Update(screen, Terminal(110, 42));
  EXPECT_NE(first.find("i=2,"), std::string::npos);
  EXPECT_LT(first.size(), 4'000u);
  screen.indices[200 * screen.width + 305] ^= 1;
  const std::string second = painter.Update(screen, Terminal(110, 42));
  EXPECT_NE(second.find("i=3,"), std::string::npos);
  EXPECT_NE(second.find("\x1b_Ga=d,d=I,i=2,"), std::string::npos) << "the patch beneath stays";
}

// One opaque sixel image for a change, with a palette of the colours in it.
TEST(PixelPainter, SixelChangeIsOneImageOfItsColours) {
  pc::ScreenImage screen = StartScreen();
  PixelPainter painter(PixelProtocol::kSixel);
  painter.Update(screen, Terminal(110, 42));
  for (int x = 300; x < 312; ++x) screen.indices[205 * screen.width + x] = 12;
  const std::string out = painter.Update(screen, Terminal(110, 42));
  std::size_t images = 0;
  for (auto at = out.find("\x1bP"); at != std::string::npos; at = out.find("\x1bP", at + 1)) {
    ++images;
  }
  EXPECT_EQ(images, 1u) << out;
  // The change's cells: columns 50 and 51 of row 15.
  std::set<int> present;
  for (int y = 195; y < 208; ++y) {
    for (int x = 300; x < 312; ++x) present.insert(screen.indices[y * screen.width + x]);
  }
  std::set<int> defined;
  for (auto at = out.find(";2;"); at != std::string::npos; at = out.find(";2;", at + 1)) {
    defined.insert(std::stoi(out.substr(out.rfind('#', at) + 1)));
  }
  EXPECT_EQ(defined, present);
  EXPECT_LT(out.size(), 4'000u);
}

}  // namespace
}  // namespace tivro::terminal
