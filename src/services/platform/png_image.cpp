// Placeholder, replaced by the libpng implementation.
#include "services/platform/png_image.h"
#include <stdexcept>
namespace tivro::pc {
void WriteIndexedPng(const std::string&, int, int, const std::vector<std::uint8_t>&,
                     const std::vector<Rgb>&) {
  throw std::runtime_error("PNG output not built yet");
}
PngImage ReadPng(const std::string&) { throw std::runtime_error("PNG input not built yet"); }
}  // namespace tivro::pc
