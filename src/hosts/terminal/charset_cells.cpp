#include "hosts/terminal/charset_cells.h"

#include <utility>

namespace tivro::terminal {
namespace {

// A symbol whose ink is where the other's paper is: the same edge, the
// colours the other way round.
struct Inverse {
  char32_t symbol;
  char32_t inverse;
};

constexpr Inverse kInverses[] = {
    {U'▙', U'▝'}, {U'▛', U'▗'}, {U'▜', U'▖'}, {U'▟', U'▘'}, {U'█', U' '},
};

char32_t LineFor(char32_t symbol) {
  switch (symbol) {
    case U'▀':
    case U'▄':
      return U'─';
    case U'▌':
    case U'▐':
      return U'│';
    case U'▗':  // the lower right quarter: a box's top left corner
      return U'┌';
    case U'▖':
      return U'┐';
    case U'▝':
      return U'└';
    case U'▘':
      return U'┘';
    case U'▚':
    case U'▞':
      return U'▒';
    default:
      return symbol;
  }
}

bool Blank(const TerminalCell& cell) {
  return cell.symbol == U' ';
}

}  // namespace

TerminalCell AsLine(const TerminalCell& cell) {
  TerminalCell line = cell;
  for (const Inverse& inverse : kInverses) {
    if (cell.symbol == inverse.symbol) {
      line.symbol = inverse.inverse;
      std::swap(line.ink, line.paper);
    }
  }
  line.symbol = LineFor(line.symbol);
  return line;
}

void SpellOut(CellGrid& grid, const TerminalCharset& charset) {
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const std::string_view spelled = charset.Spelling(grid.At(column, row).symbol);
      if (spelled.size() != 2) continue;
      // The first blank of two (or the row's last), after the word.
      int gap = column + 1;
      while (gap < grid.columns && !(Blank(grid.At(gap, row)) &&
                                     (gap + 1 == grid.columns || Blank(grid.At(gap + 1, row))))) {
        ++gap;
      }
      if (gap >= grid.columns) continue;  // no room: the one letter the charset gives
      for (int k = gap; k > column + 1; --k) grid.At(k, row) = grid.At(k - 1, row);
      grid.At(column, row).symbol = static_cast<unsigned char>(spelled[0]);
      grid.At(column + 1, row) = grid.At(column, row);
      grid.At(column + 1, row).symbol = static_cast<unsigned char>(spelled[1]);
      ++column;
    }
  }
}

void FitToCharset(CellGrid& grid, const TerminalCharset& charset) {
  if (charset.Utf8()) return;
  for (TerminalCell& cell : grid.cells) cell = AsLine(cell);
  SpellOut(grid, charset);
}

}  // namespace tivro::terminal
