// The screen's pictures in the terminals' image formats: sixel (each colour
// exact, from a palette of only the colours the picture uses), the kitty
// graphics protocol and iTerm2's inline images (both as PNG, which they
// compress). Each is placed at the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tivro::terminal {

using ImagePalette = std::array<std::array<std::uint8_t, 3>, 16>;

// A picture of `width` x `height` pixels, one palette index (0..15) a pixel.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

std::string SixelImage(const IndexedPicture& picture, const ImagePalette& palette);
// Shown under `id`, in place of an image the terminal had under it.
std::string KittyImage(const IndexedPicture& picture, const ImagePalette& palette, int id);
std::string KittyDelete(int id);
std::string KittyDeleteAll();
std::string Iterm2Image(const IndexedPicture& picture, const ImagePalette& palette);

}  // namespace tivro::terminal
