// make_icon PICTURE.png SIZE OUT.png: the program's icon at one size, from the
// PNG source of a picture (its indices are the screen's colours).
#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "os/png_image.h"
#include "os/stream_files.h"
#include "screen/icon_image.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_icon PICTURE.png SIZE OUT.png\n", stderr);
    return 2;
  }
  try {
    const tivro::os::PngImage png = tivro::os::ReadPng(argv[1]);
    if (!png.indexed) throw std::runtime_error("not an indexed PNG");
    const tivro::Picture picture{png.width, png.height, png.indices};
    const int size = std::stoi(argv[2]);
    const std::string bytes =
        tivro::os::EncodeRgbaPng(size, size, tivro::IconPixels(picture, size));
    try {
      tivro::os::WriteOutput(argv[3], bytes);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}: {}", argv[3], error.what()));
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "make_icon: {}\n", error.what());
    return 1;
  }
  return 0;
}
