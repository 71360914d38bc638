#include "hosts/terminal/text_renderer.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "hosts/terminal/cell_renderer.h"

namespace tivro::pc {
namespace {

constexpr int kCellWidth = GlyphMatcher::kCellWidth;
constexpr int kCellHeight = GlyphMatcher::kCellHeight;

using ColourCounts = std::array<int, 16>;

void Count(ColourCounts& counts, const ScreenImage& image, int x1, int y1, int x2, int y2) {
  for (int y = std::max(0, y1); y < std::min(image.height, y2); ++y) {
    for (int x = std::max(0, x1); x < std::min(image.width, x2); ++x) {
      ++counts[image.indices[static_cast<std::size_t>(y) * image.width + x] & 15];
    }
  }
}

// The most frequent colour, and the next one after it.
std::array<int, 2> MostFrequent(const ColourCounts& counts) {
  std::array<int, 16> order{};
  for (int k = 0; k < 16; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
  return {order[0], counts[order[1]] > 0 ? order[1] : (order[0] == 15 ? 0 : 15)};
}

TerminalCell Blank(const ScreenImage& image, int colour) {
  return TerminalCell{U' ', image.palette[colour], image.palette[colour], false};
}

struct CellSpan {
  int firstColumn, lastColumn, firstRow, lastRow;
};

CellSpan CellsOf(const PictureNote& picture) {
  return {picture.x / kCellWidth, (picture.x + picture.width - 1) / kCellWidth,
          picture.y / kCellHeight, (picture.y + picture.height - 1) / kCellHeight};
}

// A picture that says something: its cells in its main colour, its words
// centred on its middle row.
void PutWords(CellGrid& grid, const ScreenImage& image, const PictureNote& picture) {
  ColourCounts counts{};
  Count(counts, image, picture.x, picture.y, picture.x + picture.width, picture.y + picture.height);
  const auto [paper, ink] = MostFrequent(counts);
  const CellSpan span = CellsOf(picture);
  for (int row = span.firstRow; row <= span.lastRow; ++row) {
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
      grid.At(column, row) = Blank(image, paper);
    }
  }
  const int width = span.lastColumn - span.firstColumn + 1;
  const int length = static_cast<int>(picture.cp437.size());
  const int start = span.firstColumn + std::max(0, (width - length) / 2);
  const int row = (span.firstRow + span.lastRow) / 2;
  for (int k = 0; k < length && start + k < grid.columns; ++k) {
    const char32_t symbol = Cp437GlyphCodepoint(static_cast<std::uint8_t>(picture.cp437[k]));
    grid.At(start + k, row) = TerminalCell{symbol, image.palette[ink], image.palette[paper], false};
  }
}

// A decoration goes; the colour beside it fills its place. Text drawn over
// it stays.
void LeaveOut(CellGrid& grid, const ScreenImage& image, const PictureNote& picture) {
  const int x = picture.x > 0 ? picture.x - 1 : picture.x + picture.width;
  const int y = picture.y + picture.height / 2;
  const int around = image.indices[static_cast<std::size_t>(y) * image.width + x] & 15;
  const CellSpan span = CellsOf(picture);
  for (int row = span.firstRow; row <= span.lastRow; ++row) {
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
      TerminalCell& cell = grid.At(column, row);
      if (cell.symbol == U' ' || !Readable(cell.symbol)) cell = Blank(image, around);
    }
  }
}

bool Inside(const PictureNote& picture, const ScreenImage& image) {
  return picture.width > 0 && picture.height > 0 && picture.x >= 0 && picture.y >= 0 &&
         picture.x + picture.width <= image.width && picture.y + picture.height <= image.height;
}

}  // namespace

bool Readable(char32_t symbol) {
  return (symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF) ||
         (symbol >= 0x2500 && symbol <= 0x257F);
}

CellGrid TextRenderer::Graphics(const ScreenImage& image,
                                const std::vector<PictureNote>& pictures) const {
  const int columns = image.width / kCellWidth;
  const int rows = image.height / kCellHeight;
  CellGrid grid{columns, rows, std::vector<TerminalCell>(static_cast<std::size_t>(columns) * rows)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      grid.At(column, row) = Cell(image, column, row);
  }
  for (const PictureNote& picture : pictures) {
    if (!Inside(picture, image)) continue;
    if (picture.cp437.empty()) {
      LeaveOut(grid, image, picture);
    } else {
      PutWords(grid, image, picture);
    }
  }
  return grid;
}

TerminalCell TextRenderer::Cell(const ScreenImage& image, int column, int row) const {
  const std::size_t start = static_cast<std::size_t>(row) * kCellHeight * image.width +
                            static_cast<std::size_t>(column) * kCellWidth;
  if (const auto glyph = matcher_.Match(image.indices.data() + start, image.width)) {
    const char32_t symbol = Cp437GlyphCodepoint(glyph->character);
    if (Readable(symbol)) {
      return TerminalCell{symbol, image.palette[glyph->ink & 15], image.palette[glyph->paper & 15],
                          glyph->underlined};
    }
    return Blank(image, glyph->paper & 15);
  }
  ColourCounts counts{};
  const int x = column * kCellWidth;
  const int y = row * kCellHeight;
  Count(counts, image, x, y, x + kCellWidth, y + kCellHeight);
  return Blank(image, MostFrequent(counts)[0]);
}

CellGrid TextRenderer::Text(const Vga& video) {
  CellGrid grid = CellRenderer::Text(video);
  for (TerminalCell& cell : grid.cells) {
    if (!Readable(cell.symbol)) cell = TerminalCell{U' ', cell.paper, cell.paper, false};
  }
  return grid;
}

}  // namespace tivro::pc
