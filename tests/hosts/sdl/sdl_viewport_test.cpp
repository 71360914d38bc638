/*
 * Checks how a picture is placed in a window and how points convert between the two. Fit gives the
 * scale and the centred rectangle, and ToImage and ToOutput then work from that one result.
 */
#include "hosts/sdl/sdl_viewport.h"

#include <gtest/gtest.h>

namespace tivro::sdl {
namespace {

struct FitRow {
  int outputWidth, outputHeight, imageWidth, imageHeight;
  double scale;
  int left, top, width, height;
};

TEST(SdlViewport, ScalesByWholeNumbersCentredInTheWindow) {
  // For 1920x1080, the width allows 3 times and the height 2.25, so the smaller, rounded down,
  // gives 2; the bars are (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. Odd remainders round
  // down too: (1279 - 640) / 2 gives 319.
  const FitRow rows[] = {
      {640, 480, 640, 480, 1, 0, 0, 640, 480},
      {1920, 1080, 640, 480, 2, 320, 60, 1280, 960},
      {1279, 959, 640, 480, 1, 319, 239, 640, 480},  // just short of twice
      {2560, 1440, 640, 480, 3, 320, 0, 1920, 1440},
      {1280, 1024, 640, 400, 2, 0, 112, 1280, 800},  // text screen at the frame's scale
      {320, 240, 640, 480, 0.5, 0, 0, 320, 240},     // too small: shrunk to fit
  };
  for (const FitRow& row : rows) {
    const Viewport view =
        Viewport::Fit(row.outputWidth, row.outputHeight, row.imageWidth, row.imageHeight);
    EXPECT_DOUBLE_EQ(view.scale, row.scale) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(view.left, row.left) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(view.top, row.top) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(view.width, row.width) << row.outputWidth << "x" << row.outputHeight;
    EXPECT_EQ(view.height, row.height) << row.outputWidth << "x" << row.outputHeight;
  }
}

TEST(SdlViewport, MapsWindowPositionsOntoThePictureAndBack) {
  const Viewport view = Viewport::Fit(1920, 1080, 640, 480);  // scale 2 at (320, 60)
  EXPECT_EQ(view.ToImage(321, 61), (pc::PixelPoint{0, 0}));
  EXPECT_EQ(view.ToImage(322, 62), (pc::PixelPoint{1, 1}));
  EXPECT_EQ(view.ToImage(1599, 1019), (pc::PixelPoint{639, 479}));
  // The black bars clamp onto the picture's edges.
  EXPECT_EQ(view.ToImage(0, 0), (pc::PixelPoint{0, 0}));
  EXPECT_EQ(view.ToImage(1919, 1079), (pc::PixelPoint{639, 479}));
  // Each axis clamps by itself: x lies in the left bar and becomes 0, while y is (500 - 60) / 2 =
  // 220.
  EXPECT_EQ(view.ToImage(100, 500), (pc::PixelPoint{0, 220}));
  // Only this direction returns its start: at scale 2, four window positions share one pixel.
  for (const pc::PixelPoint pixel :
       {pc::PixelPoint{0, 0}, pc::PixelPoint{633, 470}, pc::PixelPoint{639, 479}}) {
    const pc::PixelPoint output = view.ToOutput(pixel.x, pixel.y);
    EXPECT_EQ(view.ToImage(output.x, output.y), pixel);
  }
}

}  // namespace
}  // namespace tivro::sdl
