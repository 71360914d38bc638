#include "pc/arrow_pointer.h"

#include <array>

namespace tivro::pc {
namespace {

constexpr int kSize = 16;

// Bit 15 is the leftmost pixel. A 0 in the screen mask clears the pixel, a 1
// in the pointer mask then sets all four colour bits (colour 15).
constexpr std::array<std::uint16_t, kSize> kScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F};
constexpr std::array<std::uint16_t, kSize> kPointerMask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

}  // namespace

void OverlayArrowPointer(std::vector<std::uint8_t>& indices, int width, int height, int x, int y) {
  for (int row = 0; row < kSize; ++row) {
    const int pixelY = y + row;
    if (pixelY < 0 || pixelY >= height) continue;
    for (int column = 0; column < kSize; ++column) {
      const int pixelX = x + column;
      if (pixelX < 0 || pixelX >= width) continue;
      const int bit = 0x8000 >> column;
      std::uint8_t& pixel = indices[static_cast<std::size_t>(pixelY) * width + pixelX];
      if (!(kScreenMask[row] & bit)) pixel = 0;
      if (kPointerMask[row] & bit) pixel ^= 0x0F;
    }
  }
}

}  // namespace tivro::pc
