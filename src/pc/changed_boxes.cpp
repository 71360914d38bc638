/*
 * Compares two pictures row by row and gathers differing rows that touch into one box; ChangedBox
 * then joins those boxes into a single one. Both pictures must hold at least width * height bytes.
 */
#include "pc/changed_boxes.h"

#include <algorithm>
#include <cstring>

namespace tivro::pc {

std::vector<PixelBox> ChangedBoxes(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, int width, int height) {
  std::vector<PixelBox> boxes;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* was = &before[static_cast<std::size_t>(y) * width];
    const std::uint8_t* now = &after[static_cast<std::size_t>(y) * width];
    if (std::memcmp(was, now, static_cast<std::size_t>(width)) == 0) continue;
    // The row is known to differ, so both scans stop without a bounds check. Differences at 2 and
    // 5 give left 2 and right 6, one past the last.
    int left = 0;
    while (was[left] == now[left]) ++left;
    int right = width;
    while (was[right - 1] == now[right - 1]) --right;
    const PixelBox row{left, y, right, y + 1};
    // bottom is one past the box's last row, so equality with y means that the row just above
    // differed too.
    if (!boxes.empty() && boxes.back().bottom == y) {
      boxes.back() = Spanning(boxes.back(), row);
    } else {
      boxes.push_back(row);
    }
  }
  return boxes;
}

std::optional<PixelBox> ChangedBox(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after, int width, int height) {
  const std::vector<PixelBox> boxes = ChangedBoxes(before, after, width, height);
  if (boxes.empty()) return std::nullopt;
  PixelBox all;
  for (const PixelBox& box : boxes) all = Spanning(all, box);
  return all;
}

}  // namespace tivro::pc
