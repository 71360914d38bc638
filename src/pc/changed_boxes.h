// Where two pictures of one size differ, for a host that shows only what
// changed: a typed character or a moved pointer then costs a few cells.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/pixel_box.h"

namespace tivro::pc {

// The boxes around the pixels in which the pictures differ, one for each run
// of rows that differ, top to bottom: a moved highlight and a field far below
// it cost their rows, not all the rows between.
std::vector<PixelBox> ChangedBoxes(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, int width, int height);

// The one box around every pixel in which the pictures differ; none when alike.
std::optional<PixelBox> ChangedBox(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, int width, int height);

}  // namespace tivro::pc
