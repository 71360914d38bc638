// One character cell of the terminal as the cells way shows it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tivro::pc {

using CellColour = std::array<std::uint8_t, 3>;  // RGB

struct TerminalCell {
  char32_t symbol = U' ';
  CellColour ink{};
  CellColour paper{};
  bool underlined = false;
  bool operator==(const TerminalCell&) const = default;
};

struct CellGrid {
  int columns = 0;
  int rows = 0;
  std::vector<TerminalCell> cells;  // row by row

  TerminalCell& At(int column, int row) { return cells[row * columns + column]; }
  const TerminalCell& At(int column, int row) const { return cells[row * columns + column]; }
};

}  // namespace tivro::pc
