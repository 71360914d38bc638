// The screen picture into the window's pixels: scaled by nearest pixel with
// the mapping the pointer uses (Viewport::ToImage), and only where it changed,
// so that a typed character or a moved pointer costs a few cells, not a
// whole window of several million pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "services/platform/sdl/sdl_viewport.h"

namespace tivro::pc {

// A box of picture pixels: left and top inside, right and bottom just outside.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelBox&) const = default;
};

// A rectangle of output pixels.
struct OutputRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const OutputRect&) const = default;
};

// The boxes around the pixels in which two pictures of one size differ, one
// for each run of rows that differ, top to bottom: a moved highlight and a
// field far below it cost their rows, not all the rows between.
std::vector<PixelBox> ChangedBoxes(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, int width, int height);

class ScaledPicture {
 public:
  explicit ScaledPicture(const Viewport& view);

  const Viewport& View() const { return view_; }
  // The output pixels that show the box; empty when none do (a shrunk picture).
  OutputRect Covering(const PixelBox& box) const;
  // Writes the output pixels of `rect` (from Covering) in 32-bit colours:
  // `indices` is the picture, `pixels` the output's first row.
  void Draw(const std::vector<std::uint8_t>& indices, const std::array<std::uint32_t, 16>& colours,
            const OutputRect& rect, std::uint8_t* pixels, int pitch) const;

 private:
  Viewport view_;
  // The picture column of each output column of the picture's rectangle, and
  // the picture row of each output row.
  std::vector<int> columns_;
  std::vector<int> rows_;
};

}  // namespace tivro::pc
