#include "hosts/terminal/text_painter.h"

#include <fmt/format.h>

#include <algorithm>

namespace tivro::terminal {
namespace {

constexpr std::string_view kShowCursor = "\x1b[?25h";

bool Blank(const TerminalCell& cell) {
  return cell.symbol == U' ';
}

}  // namespace

void TextPainter::Forget() {
  painter_.Forget();
  shown_.reset();
  cursor_.reset();
}

std::string TextPainter::Update(const CellGrid& grid,
                                const std::optional<pc::TextPosition>& focus) {
  ResendWholeWords(grid);
  std::string out = painter_.Update(grid);
  shown_ = grid;
  if (!out.empty()) cursor_.reset();  // writing moved it
  return out + MoveCursor(focus);
}

std::string TextPainter::MoveCursor(const std::optional<pc::TextPosition>& focus) {
  if (!shown_) return {};
  pc::TextPosition place = focus.value_or(pc::TextPosition{});
  place.row = std::clamp(place.row, 1, shown_->rows);
  place.column = std::clamp(place.column, 1, shown_->columns);
  if (cursor_ == place) return {};
  cursor_ = place;
  return fmt::format("\x1b[{};{}H{}", place.row, place.column, kShowCursor);
}

void TextPainter::ResendWholeWords(const CellGrid& grid) {
  if (!shown_ || shown_->columns != grid.columns || shown_->rows != grid.rows) return;
  for (int row = 0; row < grid.rows; ++row) ResendWordsOfRow(grid, row);
}

// A run of changed cells that replaced text reaches out to the ends of the
// words it touches; one that only filled blanks (typing at the caret) stays.
void TextPainter::ResendWordsOfRow(const CellGrid& grid, int row) {
  int column = 0;
  while (column < grid.columns) {
    if (shown_->At(column, row) == grid.At(column, row)) {
      ++column;
      continue;
    }
    int first = column;
    int last = column;
    bool replaced = false;
    while (last < grid.columns && !(shown_->At(last, row) == grid.At(last, row))) {
      replaced = replaced || !Blank(shown_->At(last, row));
      ++last;
    }
    column = last;
    --last;
    if (!replaced) continue;
    while (first > 0 && !Blank(grid.At(first - 1, row))) painter_.Resend(--first, row);
    while (last + 1 < grid.columns && !Blank(grid.At(last + 1, row))) painter_.Resend(++last, row);
    column = std::max(column, last + 1);
  }
}

}  // namespace tivro::terminal
