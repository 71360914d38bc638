/*
 * Builds and adjusts grids of terminal cells meant to be read aloud. Graphics turns each block of
 * pixels into a character or a blank through Cell, and only then goes over the pictures, so their
 * words or blanks land on top of what the matching gave. PutRunOvers and LeaveOutLeftovers change
 * a given grid in place, turning the 1-based positions of the text notes into 0-based cells. Text
 * filters the grid that CellRenderer makes of the text mode.
 */
#include "hosts/terminal/text_renderer.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "hosts/terminal/cell_renderer.h"
#include "hosts/terminal/picture_words.h"

namespace tivro::terminal {
namespace {

constexpr int kCellWidth = GlyphMatcher::kCellWidth;
constexpr int kCellHeight = GlyphMatcher::kCellHeight;

// A decoration goes; the colour beside it fills its place. Text drawn over
// it stays.
void LeaveOut(CellGrid& grid, const pc::ScreenImage& image, const pc::PictureNote& picture) {
  // The sample is the pixel just left of the picture at half its height, or just right of it when
  // it starts at x 0. A picture at (40, 100) that is 32 high reads pixel (39, 116).
  const int x = picture.x > 0 ? picture.x - 1 : picture.x + picture.width;
  const int y = picture.y + picture.height / 2;
  const int around = image.indices[static_cast<std::size_t>(y) * image.width + x] & 15;
  const CellSpan span = CellsOf(picture);
  for (int row = span.firstRow; row <= span.lastRow; ++row) {
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
      TerminalCell& cell = grid.At(column, row);
      // Blanks are repainted too: a cell where no glyph matched is already blank, but in the
      // picture's own main colour.
      if (cell.symbol == U' ' || !Readable(cell.symbol)) cell = Blank(image, around);
    }
  }
}

// Cells [first, last) of a row emptied.
void Empty(CellGrid& grid, int row, int first, int last) {
  for (int column = first; column < last; ++column)
    grid.At(column, row) = BlankOn(grid.At(column, row).paper);
}

}  // namespace

bool Readable(char32_t symbol) {
  return (symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF) ||
         (symbol >= 0x2500 && symbol <= 0x257F);
}

CellGrid TextRenderer::Graphics(const pc::ScreenImage& image,
                                const std::vector<pc::PictureNote>& pictures) const {
  const int columns = image.width / kCellWidth;
  const int rows = image.height / kCellHeight;
  CellGrid grid{columns, rows, std::vector<TerminalCell>(static_cast<std::size_t>(columns) * rows)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column)
      grid.At(column, row) = Cell(image, column, row);
  }
  for (const pc::PictureNote& picture : pictures) {
    if (!Inside(picture, image)) continue;
    if (picture.cp437.empty()) {
      LeaveOut(grid, image, picture);
    } else {
      PutWords(grid, image, picture);
    }
  }
  return grid;
}

TerminalCell TextRenderer::Cell(const pc::ScreenImage& image, int column, int row) const {
  // Index of the cell's top-left pixel: row 2, column 3 of a 640 pixel wide image gives 2 * 16 *
  // 640 + 3 * 8 = 20504. The image width then serves as the step from one pixel line to the next.
  const std::size_t start = static_cast<std::size_t>(row) * kCellHeight * image.width +
                            static_cast<std::size_t>(column) * kCellWidth;
  if (const auto glyph = matcher_.Match(image.indices.data() + start, image.width)) {
    const char32_t symbol = Cp437GlyphCodepoint(glyph->character);
    if (Readable(symbol)) {
      return WritingCell(symbol, image.palette[glyph->ink & 15], image.palette[glyph->paper & 15],
                         glyph->underlined);
    }
    // A glyph matched but its character is not readable, so only its paper colour is kept.
    return Blank(image, glyph->paper & 15);
  }
  const int x = column * kCellWidth;
  const int y = row * kCellHeight;
  return Blank(image, MainColours(image, x, y, x + kCellWidth, y + kCellHeight)[0]);
}

// The list should hold only texts that run over, since one that fits on its row is copied below as
// well.
std::vector<TextRenderer::WholeText> TextRenderer::PutRunOvers(
    CellGrid& grid, const std::vector<pc::ScreenNotes::TextNote>& texts) {
  std::vector<WholeText> placed;
  for (const pc::ScreenNotes::TextNote& text : texts) {
    const int row = text.at.row - 1;
    const int below = row + 1;
    if (row < 0 || below >= grid.rows || text.at.column < 1 || text.at.column > grid.columns)
      continue;
    // The BIOS wraps what runs over to the next row's start; that piece goes.
    const int wrapped = std::clamp(
        text.at.column - 1 + static_cast<int>(text.cp437.size()) - grid.columns, 0, grid.columns);
    // On 80 columns, 10 characters from column 75 wrap 74 + 10 - 80 = 4 cells. Cells 4 to 79 below
    // must then be blank, or the text is skipped and the grid stays as it was.
    bool blank = true;
    for (int column = wrapped; column < grid.columns; ++column)
      blank = blank && grid.At(column, below).symbol == U' ';
    if (!blank) continue;
    Empty(grid, below, 0, wrapped);
    const TerminalCell pen = grid.At(text.at.column - 1, row);
    const int length = std::min(static_cast<int>(text.cp437.size()), grid.columns);
    // Moves the start left just far enough to fit: 10 characters from column 75 start at min(74,
    // 70) = 70 and fill cells 70 to 79. A text longer than the row is cut to its width and starts
    // at 0.
    const int first = std::min(text.at.column - 1, grid.columns - length);
    for (int k = 0; k < length; ++k) {
      const char32_t symbol =
          Cp437ToUnicode(static_cast<std::uint8_t>(text.cp437[static_cast<std::size_t>(k)]));
      grid.At(first + k, below) =
          Readable(symbol) ? WritingCell(symbol, pen.ink, pen.paper) : BlankOn(pen.paper);
    }
    placed.emplace_back(text.at, pc::TextPosition{below + 1, first + 1});
  }
  return placed;
}

void TextRenderer::LeaveOutLeftovers(CellGrid& grid,
                                     const std::vector<pc::ScreenNotes::TextNote>& leftovers) {
  for (const pc::ScreenNotes::TextNote& leftover : leftovers) {
    const int row = leftover.at.row - 1;
    if (row < 0 || row >= grid.rows) continue;
    const int first = std::max(leftover.at.column - 1, 0);
    // Cut at the right edge: 5 characters from column 78 of 80 cover cells 77 to 79, and the rest
    // is not looked at.
    const int last = std::min(first + static_cast<int>(leftover.cp437.size()), grid.columns);
    for (int column = first; column < last; ++column) {
      TerminalCell& cell = grid.At(column, row);
      const auto drawn = static_cast<std::uint8_t>(leftover.cp437[column - first]);
      if (cell.symbol == Cp437ToUnicode(drawn)) cell = BlankOn(cell.paper);
    }
  }
}

CellGrid TextRenderer::Text(const pc::Vga& video) {
  CellGrid grid = CellRenderer::Text(video);
  for (TerminalCell& cell : grid.cells) {
    if (!Readable(cell.symbol)) cell = BlankOn(cell.paper);
  }
  return grid;
}

}  // namespace tivro::terminal
