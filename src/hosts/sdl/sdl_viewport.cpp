/*
 * Works out one scale and offset for the picture in Fit, which ToImage and ToOutput then use in
 * opposite directions. The scale comes from the full VGA frame, not from the picture's own size.
 */
#include "hosts/sdl/sdl_viewport.h"

#include <algorithm>
#include <cmath>

#include "pc/vga.h"
#include "pc/whole_scale.h"

namespace tivro::sdl {

Viewport Viewport::Fit(int outputWidth, int outputHeight, int imageWidth, int imageHeight) {
  Viewport view;
  view.imageWidth = imageWidth;
  view.imageHeight = imageHeight;
  // Shrunk to fit where not even once does.
  const double fit = std::min(static_cast<double>(outputWidth) / pc::Vga::kWidth,
                              static_cast<double>(outputHeight) / pc::Vga::kHeight);
  const int whole = pc::WholeScale(outputWidth, outputHeight);
  // A 1300x1000 output gives scale 2, so a 640x400 picture takes 1280x800 at left 10, top 100; a
  // 320x240 output gives 0.5.
  view.scale = whole >= 1 ? whole : std::max(fit, 0.0);
  view.width = static_cast<int>(std::lround(imageWidth * view.scale));
  view.height = static_cast<int>(std::lround(imageHeight * view.scale));
  view.left = (outputWidth - view.width) / 2;
  view.top = (outputHeight - view.height) / 2;
  return view;
}

pc::PixelPoint Viewport::ToImage(double outputX, double outputY) const {
  // An output without area has scale 0, which must not reach the division below.
  if (scale <= 0) return {};
  const auto onto = [this](double position, int origin, int size) {
    const auto pixel = static_cast<int>(std::floor((position - origin) / scale));
    // Positions on the bars land on the nearest edge pixel; size must be at least 1 to keep the
    // bounds in order.
    return std::clamp(pixel, 0, size - 1);
  };
  return {onto(outputX, left, imageWidth), onto(outputY, top, imageHeight)};
}

pc::PixelPoint Viewport::ToOutput(int imageX, int imageY) const {
  const auto out = [this](int pixel, int origin) {
    // At scale 2, pixel 3 goes to origin + 7, which ToImage takes back to 3.
    return origin + static_cast<int>(std::floor((pixel + 0.5) * scale));
  };
  return {out(imageX, left), out(imageY, top)};
}

}  // namespace tivro::sdl
