// The screen picture into the window's pixels: scaled by nearest pixel with
// the mapping the pointer uses (Viewport::ToImage), and only where it changed,
// so that a typed character or a moved pointer costs a few cells, not a
// whole window of several million pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/sdl/sdl_viewport.h"
#include "pc/pixel_box.h"

namespace tivro::sdl {

class ScaledPicture {
 public:
  explicit ScaledPicture(const Viewport& view);

  const Viewport& View() const { return view_; }
  // The output pixels that show a box of picture pixels; empty when none do
  // (a shrunk picture).
  pc::PixelBox Covering(const pc::PixelBox& box) const;
  // Writes the output pixels of `shown` (from Covering) in 32-bit colours:
  // `indices` is the picture, `pixels` the output's first row.
  void Draw(const std::vector<std::uint8_t>& indices, const std::array<std::uint32_t, 16>& colours,
            const pc::PixelBox& shown, std::uint8_t* pixels, int pitch) const;

 private:
  Viewport view_;
  // The picture column of each output column of the picture's rectangle, and
  // the picture row of each output row.
  std::vector<int> columns_;
  std::vector<int> rows_;
};

}  // namespace tivro::sdl
