// The bytes that bring a terminal read by a screen reader up to date: what
// changed goes in reading order and as whole words (a word that changed in
// part is written again in full; characters added after a word, as typed,
// go alone), and the terminal's cursor then stands where the user is. The
// text is sent in the locale's character set, as the cells are.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "hosts/terminal/cell_painter.h"
#include "hosts/terminal/terminal_cell.h"
#include "hosts/terminal/terminal_charset.h"
#include "pc/screen_notes.h"

namespace tivro::terminal {

class TextPainter {
 public:
  TextPainter(ColourDepth depth, TerminalCharset charset) : painter_(depth, std::move(charset)) {}

  std::string Update(const CellGrid& grid, const std::optional<pc::TextPosition>& focus);
  // Only the cursor, when the user moved without changing the screen.
  std::string MoveCursor(const std::optional<pc::TextPosition>& focus);
  void Forget();

 private:
  std::optional<pc::TextPosition> ReplacedOnCursorRow(const CellGrid& grid, int row) const;
  void ResendWholeWords(const CellGrid& grid);
  void ResendWordsOfRow(const CellGrid& grid, int row);

  CellPainter painter_;
  std::optional<CellGrid> shown_;
  std::optional<pc::TextPosition> cursor_;  // where the terminal's cursor was left
  // The cursor stays where the reader reads a change on the user's row, for
  // as long as the user stays (this focus, that place).
  std::optional<std::pair<pc::TextPosition, pc::TextPosition>> reading_;
};

}  // namespace tivro::terminal
