// PNG files through libpng: screenshots and picture conversion.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivro::os {

using Rgb = std::array<std::uint8_t, 3>;
using Rgba = std::array<std::uint8_t, 4>;

struct PngImage {
  int width = 0;
  int height = 0;
  // Indexed images: one palette index a pixel, and the palette.
  bool indexed = false;
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> palette;
  // Other images: RGB a pixel (alpha dropped, grey expanded).
  std::vector<Rgb> rgb;
};

// Writes an 8-bit indexed PNG. Throws std::runtime_error on failure.
void WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette);
// Writes an 8-bit RGB PNG (for tests and tools that make true-colour input).
void WriteRgbPng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);
// Reads any PNG. Throws std::runtime_error on failure.
PngImage ReadPng(const std::string& path);

// The same in memory, for streams. DecodePng refuses an image wider or taller
// than the bounds before its pixels take any memory.
std::string EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& indices,
                             const std::vector<Rgb>& palette);
std::string EncodeRgbaPng(int width, int height, const std::vector<Rgba>& pixels);
PngImage DecodePng(std::string_view bytes, int largestWidth = INT_MAX, int largestHeight = INT_MAX);

}  // namespace tivro::os
