/*
 * Turns a screen into a grid of terminal cells. A graphics cell is first tried as a glyph, and
 * only when none matches are its pixels turned into RGB for a block symbol. The last image, notes
 * and grid are kept between calls, so that unchanged cells skip this work; text mode needs no such
 * state.
 */
#include "hosts/terminal/cell_renderer.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "hosts/terminal/picture_words.h"

namespace tivro::terminal {
namespace {

constexpr int kCellWidth = GlyphMatcher::kCellWidth;
constexpr int kCellHeight = GlyphMatcher::kCellHeight;

}  // namespace

const CellGrid& CellRenderer::Graphics(const pc::ScreenImage& image,
                                       const std::vector<pc::PictureNote>& pictures) {
  const int columns = image.width / kCellWidth;
  const int rows = image.height / kCellHeight;
  // Changed notes also start afresh, since words of the old ones would otherwise stay in cells
  // whose pixels did not change. A new palette changes colours without changing any index.
  const bool fresh = !previous_ || grid_.columns != columns || grid_.rows != rows ||
                     previous_->palette != image.palette || !SameNotes(pictures_, pictures);
  if (fresh) grid_ = CellGrid{columns, rows, std::vector<TerminalCell>(columns * rows)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!fresh && CellUnchanged(image, column, row)) continue;
      grid_.At(column, row) = GraphicsCell(image, column, row);
    }
  }
  // Runs on every call, as a cell redone above has lost any word that covered it.
  PutAllWords(grid_, image, pictures);
  previous_ = image;
  pictures_ = pictures;
  return grid_;
}

// Needs a previous image of the same layout; Graphics asks only when it is not starting afresh. In
// a 640 pixel wide image, column 2 of row 1 starts at 1 * 16 * 640 + 2 * 8 = 10256.
bool CellRenderer::CellUnchanged(const pc::ScreenImage& image, int column, int row) const {
  const std::size_t start = static_cast<std::size_t>(row) * kCellHeight * image.width +
                            static_cast<std::size_t>(column) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y) {
    const std::size_t offset = start + static_cast<std::size_t>(y) * image.width;
    if (!std::equal(image.indices.begin() + offset, image.indices.begin() + offset + kCellWidth,
                    previous_->indices.begin() + offset)) {
      return false;
    }
  }
  return true;
}

TerminalCell CellRenderer::GraphicsCell(const pc::ScreenImage& image, int column, int row) {
  const std::size_t start = static_cast<std::size_t>(row) * kCellHeight * image.width +
                            static_cast<std::size_t>(column) * kCellWidth;
  const std::uint8_t* pixels = image.indices.data() + start;
  if (const auto glyph = matcher_.Match(pixels, image.width)) {
    return WritingCell(Cp437GlyphCodepoint(glyph->character), image.palette[glyph->ink & 15],
                       image.palette[glyph->paper & 15], glyph->underlined);
  }
  std::array<std::uint8_t, kCellWidth * kCellHeight * 3> rgb{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // The mask keeps the index within the palette's 16 colours.
      const auto& colour = image.palette[pixels[y * image.width + x] & 15];
      std::copy(colour.begin(), colour.end(), rgb.begin() + (y * kCellWidth + x) * 3);
    }
  }
  return symbols_.Pick(rgb.data(), kCellWidth * 3);
}

// A cell's background as the VGA shows it; a terminal cell does not blink.
CellGrid CellRenderer::Text(const pc::Vga& video) {
  CellGrid grid{pc::Vga::kTextColumns, pc::Vga::kTextRows,
                std::vector<TerminalCell>(pc::Vga::kTextColumns * pc::Vga::kTextRows)};
  const auto& screen = video.TextScreen();
  // Both run row by row, so one index serves screen and grid.
  for (std::size_t k = 0; k < screen.size(); ++k) {
    const pc::TextCell& cell = screen[k];
    grid.cells[k] =
        WritingCell(Cp437GlyphCodepoint(cell.character),
                    pc::Vga::ColourToRgb(video.PaletteEntry(cell.attribute & 15)),
                    pc::Vga::ColourToRgb(video.PaletteEntry(video.TextBackground(cell.attribute))));
  }
  return grid;
}

}  // namespace tivro::terminal
