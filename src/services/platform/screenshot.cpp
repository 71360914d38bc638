/*
 * Writes a rendered screen to a file as an indexed PNG; whatever the writer throws is rethrown as
 * a runtime_error with the path in front.
 */
#include "services/platform/screenshot.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "services/platform/png_image.h"

namespace tivro::pc {

void WriteScreenshot(const ScreenImage& image, const std::string& path) {
  const std::vector<Rgb> palette(image.palette.begin(), image.palette.end());
  try {
    WriteIndexedPng(path, image.width, image.height, image.indices, palette);
  } catch (const std::exception& error) {
    throw std::runtime_error("screenshot " + path + ": " + error.what());
  }
}

}  // namespace tivro::pc
