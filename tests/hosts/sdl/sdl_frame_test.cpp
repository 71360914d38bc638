// Drawing the screen into the window's pixels: only what changed, scaled as
// the pointer is mapped.
#include "hosts/sdl/sdl_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "pc/changed_boxes.h"

namespace tivro::sdl {
namespace {

constexpr std::array<std::uint32_t, 16> kColours = {0x000, 0x001, 0x002, 0x003, 0x004, 0x005,
                                                    0x006, 0x007, 0x008, 0x009, 0x00A, 0x00B,
                                                    0x00C, 0x00D, 0x00E, 0x00F};
constexpr std::uint32_t kUntouched = 0xDEAD;

// A picture whose every pixel differs from its neighbours.
std::vector<std::uint8_t> Pattern(int width, int height) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i % 13);
  return picture;
}

struct Output {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  Output(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kUntouched) {}
  void Draw(const ScaledPicture& scaled, const std::vector<std::uint8_t>& picture,
            const pc::PixelBox& shown) {
    scaled.Draw(picture, kColours, shown, reinterpret_cast<std::uint8_t*>(pixels.data()),
                width * static_cast<int>(sizeof(std::uint32_t)));
  }
};

// A change drawn into the last frame's pixels gives the new frame drawn whole,
// at each kind of scale, with and without black bars.
TEST(SdlFrame, DrawingTheChangeEqualsDrawingAll) {
  const struct {
    int outputWidth, outputHeight, imageWidth, imageHeight;
  } views[] = {
      {640, 480, 640, 480}, {1300, 1000, 640, 480}, {1280, 1024, 640, 400}, {500, 300, 640, 480}};
  const pc::PixelBox change{100, 200, 140, 231};
  for (const auto& [outputWidth, outputHeight, imageWidth, imageHeight] : views) {
    SCOPED_TRACE(::testing::Message() << outputWidth << "x" << outputHeight);
    const ScaledPicture scaled(Viewport::Fit(outputWidth, outputHeight, imageWidth, imageHeight));
    const std::vector<std::uint8_t> before = Pattern(imageWidth, imageHeight);
    std::vector<std::uint8_t> after = before;
    for (int y = change.top; y < change.bottom; ++y) {
      for (int x = change.left; x < change.right; ++x) after[y * imageWidth + x] = 15;
    }
    const pc::PixelBox all{0, 0, imageWidth, imageHeight};
    Output whole(outputWidth, outputHeight);
    whole.Draw(scaled, after, scaled.Covering(all));
    Output patched(outputWidth, outputHeight);
    patched.Draw(scaled, before, scaled.Covering(all));
    for (const pc::PixelBox& box : pc::ChangedBoxes(before, after, imageWidth, imageHeight)) {
      patched.Draw(scaled, after, scaled.Covering(box));
    }
    EXPECT_EQ(patched.pixels, whole.pixels);

    // Each output pixel shows the picture pixel the pointer mapping puts under it.
    const Viewport& view = scaled.View();
    for (const auto& [x, y] : {std::pair{view.left, view.top},
                               std::pair{view.left + view.width - 1, view.top + view.height - 1},
                               std::pair{view.left + view.width / 3, view.top + view.height / 2}}) {
      const pc::PixelPoint pixel = view.ToImage(x, y);
      EXPECT_EQ(whole.pixels[y * outputWidth + x], kColours[after[pixel.y * imageWidth + pixel.x]]);
    }
    EXPECT_EQ(whole.pixels[0], view.left > 0 || view.top > 0 ? kUntouched : kColours[after[0]]);
  }
}

}  // namespace
}  // namespace tivro::sdl
