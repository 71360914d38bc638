#include "hosts/terminal/text_painter.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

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
  reading_.reset();
  focusRow_.reset();
  typing_ = false;
  secondStep_.clear();
}

std::string TextPainter::TakeSecondStep() {
  return std::exchange(secondStep_, {});
}

// Whether words on the row were replaced (not only blanks filled, as typing does).
bool TextPainter::Replaced(const CellGrid& grid, int row) const {
  for (int column = 0; column < grid.columns; ++column) {
    if (!(shown_->At(column, row) == grid.At(column, row)) && !Blank(shown_->At(column, row)))
      return true;
  }
  return false;
}

// The first step: all but the user's row as it now is, and that row blank;
// the second: the row's text, and the cursor after it, where it stays while
// the user does.
std::string TextPainter::WriteRowAgain(const CellGrid& grid, const pc::TextPosition& focus) {
  const int row = focus.row - 1;
  CellGrid blanked = grid;
  int end = 0;
  for (int column = 0; column < grid.columns; ++column) {
    TerminalCell& cell = blanked.At(column, row);
    if (Blank(cell)) continue;
    end = column + 1;
    cell = BlankOn(cell.paper);
  }
  ResendWholeWords(blanked);
  std::string first = painter_.Update(blanked);
  shown_ = grid;
  secondStep_ = painter_.Update(grid);
  cursor_.reset();
  const pc::TextPosition after{focus.row, std::min(end + 1, grid.columns)};
  reading_ = {focus, after};
  secondStep_ += PlaceCursor(focus);
  return first;
}

std::string TextPainter::Update(const CellGrid& grid, const std::optional<pc::TextPosition>& focus,
                                bool typing) {
  // The line the user is on goes last: a reader speaks what came in last
  // as where the user is.
  std::string out;
  std::optional<pc::TextPosition> reading;
  const int focusRow = focus ? focus->row - 1 : -1;
  const std::optional<int> lastRow = std::exchange(focusRow_, focusRow);
  const bool opened = Opened(typing);
  const bool same = shown_ && shown_->columns == grid.columns && shown_->rows == grid.rows;
  if (same && focusRow >= 0 && focusRow < grid.rows &&
      InTwoSteps(lastRow, focusRow, opened, !typing && Replaced(grid, focusRow))) {
    return WriteRowAgain(grid, *focus);
  }
  if (same && focusRow >= 0 && focusRow < grid.rows) {
    CellGrid others = grid;
    for (int column = 0; column < grid.columns; ++column)
      others.At(column, focusRow) = shown_->At(column, focusRow);
    ResendWholeWords(others);
    out = painter_.Update(others);
    shown_ = others;
    reading = ReplacedOnCursorRow(grid, focusRow);
    ResendWordsOfRow(grid, focusRow);
  } else {
    ResendWholeWords(grid);
  }
  out += painter_.Update(grid);
  shown_ = grid;
  if (!out.empty()) cursor_.reset();  // writing moved it
  if (reading) reading_ = {*focus, *reading};
  return out + PlaceCursor(focus);
}

bool TextPainter::Opened(bool typing) {
  const bool before = std::exchange(typing_, typing);
  return typing && !before;
}

// A field opened on the row the cursor already stands on changes no text:
// a reader hears the cursor move along its row as a move by word and speaks
// only the value. That row too goes in two steps, and is heard whole.
bool TextPainter::InTwoSteps(std::optional<int> lastRow, int row, bool opened,
                             bool replaced) const {
  return (writeRowAgain_ && (lastRow != row || replaced)) || (opened && lastRow == row);
}

std::string TextPainter::MoveCursor(const std::optional<pc::TextPosition>& focus, bool typing) {
  if (!shown_) return {};
  const int focusRow = focus ? focus->row - 1 : -1;
  const std::optional<int> lastRow = std::exchange(focusRow_, focusRow);
  const bool opened = Opened(typing);
  if (focusRow >= 0 && focusRow < shown_->rows && InTwoSteps(lastRow, focusRow, opened, false)) {
    return WriteRowAgain(CellGrid(*shown_), *focus);
  }
  return PlaceCursor(focus);
}

std::string TextPainter::PlaceCursor(const std::optional<pc::TextPosition>& focus) {
  if (!shown_) return {};
  if (reading_ && reading_->first != focus) reading_.reset();
  pc::TextPosition place = reading_ ? reading_->second : focus.value_or(pc::TextPosition{});
  place.row = std::clamp(place.row, 1, shown_->rows);
  place.column = std::clamp(place.column, 1, shown_->columns);
  if (cursor_ == place) return {};
  cursor_ = place;
  return fmt::format("\x1b[{};{}H{}", place.row, place.column, kShowCursor);
}

// Where the cursor goes when words on the row it stands on were replaced:
// to the first of them. A reader that sees the cursor move along its row
// takes the change for typing and reads only up to the cursor.
std::optional<pc::TextPosition> TextPainter::ReplacedOnCursorRow(const CellGrid& grid,
                                                                 int row) const {
  if (!cursor_ || cursor_->row != row + 1) return std::nullopt;
  std::optional<int> first;
  bool replaced = false;
  for (int column = 0; column < grid.columns; ++column) {
    if (shown_->At(column, row) == grid.At(column, row)) continue;
    if (!first) first = column;
    replaced = replaced || !Blank(shown_->At(column, row));
  }
  if (!replaced) return std::nullopt;
  return pc::TextPosition{row + 1, *first + 1};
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
