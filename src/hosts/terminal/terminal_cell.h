// One character cell of the terminal as the cells way shows it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tivro::terminal {

using CellColour = std::array<std::uint8_t, 3>;  // RGB

struct TerminalCell {
  char32_t symbol = U' ';
  CellColour ink{};
  CellColour paper{};
  bool underlined = false;
  // A character of the screen's text (a glyph or a picture's words), not a
  // symbol standing for its pixels: rows without any may be folded away.
  bool text = false;
  bool operator==(const TerminalCell&) const = default;
};

// A blank on the given paper: a cell whose writing or symbol is left out.
inline TerminalCell BlankOn(CellColour paper) {
  return TerminalCell{U' ', paper, paper, false, false};
}

// Whether a character of the screen is writing: no blank, line or block.
inline bool Writing(char32_t symbol) {
  return symbol > U' ' && symbol != U'\u00A0' && (symbol < 0x2500 || symbol > 0x259F) &&
         symbol < 0x1FB00;
}

// A character of the screen as a cell that holds it.
inline TerminalCell WritingCell(char32_t symbol, const CellColour& ink, const CellColour& paper,
                                bool underlined = false) {
  return TerminalCell{symbol, ink, paper, underlined, Writing(symbol)};
}

struct CellGrid {
  int columns = 0;
  int rows = 0;
  std::vector<TerminalCell> cells;  // row by row

  TerminalCell& At(int column, int row) { return cells[row * columns + column]; }
  const TerminalCell& At(int column, int row) const { return cells[row * columns + column]; }
};

}  // namespace tivro::terminal
