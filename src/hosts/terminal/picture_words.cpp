/*
 * Replaces the cells under each picture that has words by those words, in two colours counted from
 * the image's own pixels. PutAllWords passes on only pictures that lie whole on the image, since
 * PutWords itself checks no bounds but the right end of the text. Where pictures overlap, the
 * later one in the list overwrites the earlier.
 */
#include "hosts/terminal/picture_words.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "hosts/terminal/glyph_matcher.h"

namespace tivro::terminal {
namespace {

constexpr int kCellWidth = GlyphMatcher::kCellWidth;
constexpr int kCellHeight = GlyphMatcher::kCellHeight;

}  // namespace

// The last cell is the one holding the last pixel, so a cell covered in part counts whole: x 4
// with width 16 ends at pixel 19 and gives columns 0 to 2.
CellSpan CellsOf(const pc::PictureNote& picture) {
  return {picture.x / kCellWidth, (picture.x + picture.width - 1) / kCellWidth,
          picture.y / kCellHeight, (picture.y + picture.height - 1) / kCellHeight};
}

bool SameNotes(const std::vector<pc::PictureNote>& a, const std::vector<pc::PictureNote>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const pc::PictureNote& x, const pc::PictureNote& y) {
                      return x.x == y.x && x.y == y.y && x.width == y.width &&
                             x.height == y.height && x.cp437 == y.cp437;
                    });
}

bool Inside(const pc::PictureNote& picture, const pc::ScreenImage& image) {
  return picture.width > 0 && picture.height > 0 && picture.x >= 0 && picture.y >= 0 &&
         picture.x + picture.width <= image.width && picture.y + picture.height <= image.height;
}

std::array<int, 2> MainColours(const pc::ScreenImage& image, int x1, int y1, int x2, int y2) {
  std::array<int, 16> counts{};
  for (int y = std::max(0, y1); y < std::min(image.height, y2); ++y) {
    for (int x = std::max(0, x1); x < std::min(image.width, x2); ++x) {
      ++counts[image.indices[static_cast<std::size_t>(y) * image.width + x] & 15];
    }
  }
  std::array<int, 16> order{};
  for (int k = 0; k < 16; ++k) order[k] = k;
  // Stable, so that of two colours with equal counts the lower index comes first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
  // A rectangle of one colour has no second one to write in: the ink is then 15, or 0 where the
  // paper is 15 itself.
  return {order[0], counts[order[1]] > 0 ? order[1] : (order[0] == 15 ? 0 : 15)};
}

TerminalCell Blank(const pc::ScreenImage& image, int colour) {
  return BlankOn(image.palette[colour]);
}

void PutWords(CellGrid& grid, const pc::ScreenImage& image, const pc::PictureNote& picture) {
  const auto [paper, ink] = MainColours(image, picture.x, picture.y, picture.x + picture.width,
                                        picture.y + picture.height);
  const CellSpan span = CellsOf(picture);
  for (int row = span.firstRow; row <= span.lastRow; ++row) {
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
      grid.At(column, row) = Blank(image, paper);
    }
  }
  const int width = span.lastColumn - span.firstColumn + 1;
  const int length = static_cast<int>(picture.cp437.size());
  // Five letters in ten columns start two columns in; words longer than the picture start at its
  // first column and run on past its right edge.
  const int start = span.firstColumn + std::max(0, (width - length) / 2);
  // Of an even number of rows this is the upper middle one: rows 2 and 3 give 2.
  const int row = (span.firstRow + span.lastRow) / 2;
  for (int k = 0; k < length && start + k < grid.columns; ++k) {
    const char32_t symbol = Cp437GlyphCodepoint(static_cast<std::uint8_t>(picture.cp437[k]));
    grid.At(start + k, row) = WritingCell(symbol, image.palette[ink], image.palette[paper]);
  }
}

void PutAllWords(CellGrid& grid, const pc::ScreenImage& image,
                 const std::vector<pc::PictureNote>& pictures) {
  for (const pc::PictureNote& picture : pictures) {
    if (Inside(picture, image) && !picture.cp437.empty()) PutWords(grid, image, picture);
  }
}

}  // namespace tivro::terminal
