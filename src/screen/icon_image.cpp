/*
 * Fills a square of pixels from a picture, dividing each target position back by the factor to
 * find its source.
 */
#include "screen/icon_image.h"

#include <algorithm>

#include "pc/vga.h"

namespace tivro {

std::vector<os::Rgba> IconPixels(const Picture& picture, int size) {
  std::vector<os::Rgba> pixels(static_cast<std::size_t>(size) * size, os::Rgba{0, 0, 0, 0});
  if (picture.width <= 0 || picture.height <= 0) return pixels;
  // A 32x20 picture in a square of 100 gets min(3, 5) = 3 and left = (100 - 96) / 2 = 2. One wider
  // than the square gets factor 1 and left 0, and is cut off at the right.
  const int factor = std::max(1, std::min(size / picture.width, size / picture.height));
  const int left = std::max(0, (size - picture.width * factor) / 2);
  const int top = std::max(0, (size - picture.height * factor) / 2);
  for (int y = 0; y < picture.height * factor && top + y < size; ++y) {
    for (int x = 0; x < picture.width * factor && left + x < size; ++x) {
      const int colour = picture.colours[(y / factor) * picture.width + x / factor] & 15;
      const auto rgb = pc::Vga::ColourToRgb(pc::Vga::kDefaultPalette[colour]);
      pixels[(top + y) * size + left + x] = {rgb[0], rgb[1], rgb[2], 255};
    }
  }
  return pixels;
}

}  // namespace tivro
