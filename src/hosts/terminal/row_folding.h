// Which of the screen's rows a terminal with fewer rows shows (80x24 and
// 80x25 are what most terminals and the Linux console open with): rows that
// hold no text, only bevels and gaps, are folded away, as few as the
// terminal needs. Every row with text stays, in its order.
#pragma once

#include <optional>
#include <vector>

#include "hosts/terminal/terminal_cell.h"

namespace tivro::terminal {

// The grid's rows that `terminalRows` rows show, top to bottom; none where
// even folding every row without text leaves too many.
std::optional<std::vector<int>> RowsToShow(const CellGrid& grid, int terminalRows);

// The rows the grid needs at the least: those with text.
int RowsWithText(const CellGrid& grid);

// The grid of the shown rows only.
CellGrid ShownRows(const CellGrid& grid, const std::vector<int>& rows);

// The terminal row (from 0) that shows the grid's row, or the next shown row
// below a folded one.
int TerminalRowOf(const std::vector<int>& rows, int gridRow);

}  // namespace tivro::terminal
