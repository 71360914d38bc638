// make_icon PICTURE.png SIZE OUT.png: the picture (an indexed PNG of screen
// colours) enlarged by the largest whole factor that fits SIZE x SIZE, centred
// on a transparent square, in the colours of the standard palette.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "services/platform/png_image.h"
#include "services/platform/vga.h"

namespace {

using tivro::pc::Rgba;

std::vector<Rgba> Icon(const tivro::pc::PngImage& picture, int size) {
  const int factor = std::max(1, std::min(size / picture.width, size / picture.height));
  const int left = (size - picture.width * factor) / 2;
  const int top = (size - picture.height * factor) / 2;
  std::vector<Rgba> pixels(static_cast<std::size_t>(size) * size, Rgba{0, 0, 0, 0});
  for (int y = 0; y < picture.height * factor && top + y < size; ++y) {
    for (int x = 0; x < picture.width * factor && left + x < size; ++x) {
      const int colour = picture.indices[(y / factor) * picture.width + x / factor] & 15;
      const auto rgb = tivro::pc::Vga::ColourToRgb(tivro::pc::Vga::kDefaultPalette[colour]);
      pixels[(top + y) * size + left + x] = {rgb[0], rgb[1], rgb[2], 255};
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_icon PICTURE.png SIZE OUT.png\n", stderr);
    return 2;
  }
  try {
    const tivro::pc::PngImage picture = tivro::pc::ReadPng(argv[1]);
    if (!picture.indexed) throw std::runtime_error("not an indexed PNG");
    const int size = std::stoi(argv[2]);
    const std::string png = tivro::pc::EncodeRgbaPng(size, size, Icon(picture, size));
    std::ofstream out(argv[3], std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", argv[3]));
  } catch (const std::exception& error) {
    fmt::print(stderr, "make_icon: {}\n", error.what());
    return 1;
  }
  return 0;
}
