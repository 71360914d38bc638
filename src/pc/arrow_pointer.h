// The mouse driver's default graphics pointer, the 16x16 arrow (white with a
// black outline), laid over a copy of the screen as the driver does it: each
// pixel is ANDed with the screen mask and XORed with the pointer mask.
#pragma once

#include <cstdint>
#include <vector>

namespace tivro::pc {

// `indices` is a width x height picture of colour indices; (x, y) is the
// pointer's hot spot, its tip. Parts off the picture are clipped.
void OverlayArrowPointer(std::vector<std::uint8_t>& indices, int width, int height, int x, int y);

}  // namespace tivro::pc
