#include "hosts/terminal/row_folding.h"

#include <algorithm>
#include <numeric>

namespace tivro::terminal {
namespace {

bool HasText(const CellGrid& grid, int row) {
  for (int column = 0; column < grid.columns; ++column) {
    if (grid.At(column, row).text) return true;
  }
  return false;
}

// A cell that draws something: no blank in one colour.
int Drawn(const CellGrid& grid, int row) {
  int drawn = 0;
  for (int column = 0; column < grid.columns; ++column) {
    const TerminalCell& cell = grid.At(column, row);
    if (cell.symbol != U' ' && cell.ink != cell.paper) ++drawn;
  }
  return drawn;
}

// The rows without text in the order they fold: first all but the most
// drawn row of each gap of several (a bevel stays, the blank beside it
// goes), then the gaps above the first text and below the last (the frame),
// then the single gaps between texts, each from the top.
std::vector<int> FoldingOrder(const CellGrid& grid) {
  struct Gap {
    int first, last;
  };
  std::vector<Gap> gaps;
  int firstText = -1;
  int lastText = -1;
  for (int row = 0; row < grid.rows; ++row) {
    if (HasText(grid, row)) {
      if (firstText < 0) firstText = row;
      lastText = row;
      continue;
    }
    if (!gaps.empty() && gaps.back().last == row - 1) {
      gaps.back().last = row;
    } else {
      gaps.push_back({row, row});
    }
  }
  std::vector<int> many;
  std::vector<int> edges;
  std::vector<int> singles;
  for (const Gap& gap : gaps) {
    int kept = gap.first;
    for (int row = gap.first; row <= gap.last; ++row) {
      if (Drawn(grid, row) > Drawn(grid, kept)) kept = row;
    }
    for (int row = gap.first; row <= gap.last; ++row) {
      if (row != kept) many.push_back(row);
    }
    const bool edge = firstText < 0 || gap.last < firstText || gap.first > lastText;
    (edge ? edges : singles).push_back(kept);
  }
  many.insert(many.end(), edges.begin(), edges.end());
  many.insert(many.end(), singles.begin(), singles.end());
  return many;
}

}  // namespace

int RowsWithText(const CellGrid& grid) {
  int rows = 0;
  for (int row = 0; row < grid.rows; ++row) rows += HasText(grid, row) ? 1 : 0;
  return rows;
}

std::optional<std::vector<int>> RowsToShow(const CellGrid& grid, int terminalRows) {
  std::vector<int> rows(static_cast<std::size_t>(grid.rows));
  std::iota(rows.begin(), rows.end(), 0);
  const int surplus = grid.rows - terminalRows;
  if (surplus <= 0) return rows;
  const std::vector<int> order = FoldingOrder(grid);
  if (surplus > static_cast<int>(order.size())) return std::nullopt;
  for (int k = 0; k < surplus; ++k) std::erase(rows, order[k]);
  return rows;
}

CellGrid ShownRows(const CellGrid& grid, const std::vector<int>& rows) {
  CellGrid shown{grid.columns, static_cast<int>(rows.size()), {}};
  shown.cells.reserve(static_cast<std::size_t>(shown.columns) * shown.rows);
  for (const int row : rows) {
    const auto start = grid.cells.begin() + static_cast<std::ptrdiff_t>(row) * grid.columns;
    shown.cells.insert(shown.cells.end(), start, start + grid.columns);
  }
  return shown;
}

int TerminalRowOf(const std::vector<int>& rows, int gridRow) {
  const auto next = std::lower_bound(rows.begin(), rows.end(), gridRow);
  if (next == rows.end()) return rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
  return static_cast<int>(next - rows.begin());
}

}  // namespace tivro::terminal
