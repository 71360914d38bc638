/*
 * Encodes a rendered screen as an indexed PNG and sends it to a stream or a file, as the path
 * decides; a failure of either is rethrown with the target's name in front.
 */
#include "pc/screenshot.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "os/png_image.h"
#include "os/stream_files.h"

namespace tivro::pc {

void WriteScreenshot(const ScreenImage& image, const std::string& path) {
  const std::vector<os::Rgb> palette(image.palette.begin(), image.palette.end());
  try {
    if (os::IsStreamOutput(path)) {
      os::WriteOutput(path,
                      os::EncodeIndexedPng(image.width, image.height, image.indices, palette));
    } else {
      os::WriteIndexedPng(path, image.width, image.height, image.indices, palette);
    }
  } catch (const std::exception& error) {
    // A message names the stream in words, not by its path.
    const std::string name = path == os::kStandardStream ? "standard output" : path;
    throw std::runtime_error("screenshot " + name + ": " + error.what());
  }
}

}  // namespace tivro::pc
