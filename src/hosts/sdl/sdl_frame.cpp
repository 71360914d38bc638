/*
 * Scales a picture of colour indices into 32-bit window pixels. The constructor asks the viewport
 * once for the source of each output column and row. Covering searches these two tables to turn a
 * changed picture box into output pixels, and Draw looks up each pixel's source in them. Draw
 * indexes the tables directly, so `shown` must lie within the picture's rectangle, as a box from
 * Covering does.
 */
#include "hosts/sdl/sdl_frame.h"

#include <algorithm>
#include <cstring>

namespace tivro::sdl {
namespace {

// For each of `count` output pixels from `origin`, the picture pixel under it.
std::vector<int> SourcePixels(const Viewport& view, int count, bool columns) {
  std::vector<int> source(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const pc::PixelPoint pixel =
        columns ? view.ToImage(view.left + i, view.top) : view.ToImage(view.left, view.top + i);
    source[static_cast<std::size_t>(i)] = columns ? pixel.x : pixel.y;
  }
  return source;
}

// The output positions whose source lies in [first, end): one run, as the
// sources never fall.
std::pair<int, int> Run(const std::vector<int>& source, int first, int end) {
  // With sources 0 0 1 1 2 2, asking for [1, 2) gives positions 2 to 4, the end excluded. A shrunk
  // picture leaves some sources out; asking for one of those makes both ends meet, an empty run.
  const auto begin = std::lower_bound(source.begin(), source.end(), first);
  const auto stop = std::lower_bound(begin, source.end(), end);
  return {static_cast<int>(begin - source.begin()), static_cast<int>(stop - source.begin())};
}

}  // namespace

ScaledPicture::ScaledPicture(const Viewport& view)
    : view_(view),
      columns_(SourcePixels(view, view.width, true)),
      rows_(SourcePixels(view, view.height, false)) {}

pc::PixelBox ScaledPicture::Covering(const pc::PixelBox& box) const {
  const auto [left, right] = Run(columns_, box.left, box.right);
  const auto [top, bottom] = Run(rows_, box.top, box.bottom);
  if (left >= right || top >= bottom) return {};
  return {view_.left + left, view_.top + top, view_.left + right, view_.top + bottom};
}

void ScaledPicture::Draw(const std::vector<std::uint8_t>& indices,
                         const std::array<std::uint32_t, 16>& colours, const pc::PixelBox& shown,
                         std::uint8_t* pixels, int pitch) const {
  const std::size_t rowBytes = static_cast<std::size_t>(shown.Width()) * sizeof(std::uint32_t);
  const int firstColumn = shown.left - view_.left;
  for (int y = shown.top; y < shown.bottom; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch) +
                shown.left;
    const int sourceRow = rows_[static_cast<std::size_t>(y - view_.top)];
    // Output rows of one picture row are alike: the first is drawn, the rest copied.
    if (y > shown.top && rows_[static_cast<std::size_t>(y - 1 - view_.top)] == sourceRow) {
      // One pitch back is the same column a row higher, already written by this call; that is why
      // the first row shown is never copied.
      std::memcpy(out, reinterpret_cast<const std::uint8_t*>(out) - pitch, rowBytes);
      continue;
    }
    const std::uint8_t* source = &indices[static_cast<std::size_t>(sourceRow) * view_.imageWidth];
    for (int x = 0; x < shown.Width(); ++x) {
      // The mask keeps the index within the 16 colours.
      out[x] = colours[source[columns_[static_cast<std::size_t>(firstColumn + x)]] & 15];
    }
  }
}

}  // namespace tivro::sdl
