// The bytes that bring a terminal read by a screen reader up to date: what
// changed goes in reading order and as whole words (a word that changed in
// part is written again in full; characters added after a word, as typed,
// go alone), and the terminal's cursor then stands where the user is. The
// text is sent in the locale's character set, as the cells are.
//
// A reader that follows the terminal's text over AT-SPI (Orca in a VTE
// terminal) speaks only text that comes in and ends where the cursor then
// stands, and a cursor that moves by itself not at all. For it the row the
// user arrives at, or whose words change, goes in two steps: first blanked,
// and once the terminal has shown that, written again whole with the cursor
// at its end. So does, for every reader, the row the cursor already stands
// on when a field opens on it.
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
  // `writeRowAgain`: the user's row goes in two steps, as above.
  TextPainter(ColourDepth depth, TerminalCharset charset, bool writeRowAgain = false)
      : painter_(depth, std::move(charset)), writeRowAgain_(writeRowAgain) {}

  // `typing`: keys go into a field, whose changes are the user's own and go
  // at once (a reader echoes them itself).
  std::string Update(const CellGrid& grid, const std::optional<pc::TextPosition>& focus,
                     bool typing = false);
  // Only the cursor, when the user moved without changing the screen;
  // `typing` as for Update.
  std::string MoveCursor(const std::optional<pc::TextPosition>& focus, bool typing = false);
  // The second step: the bytes that go once the terminal has shown those of
  // the last Update or MoveCursor; empty where there is none.
  std::string TakeSecondStep();
  void Forget();

 private:
  // Whether a field opened now (keys go into it, and did not when last painted).
  bool Opened(bool typing);
  bool InTwoSteps(std::optional<int> lastRow, int row, bool opened, bool replaced) const;
  std::string PlaceCursor(const std::optional<pc::TextPosition>& focus);
  bool Replaced(const CellGrid& grid, int row) const;
  std::string WriteRowAgain(const CellGrid& grid, const pc::TextPosition& focus);
  std::optional<pc::TextPosition> ReplacedOnCursorRow(const CellGrid& grid, int row) const;
  void ResendWholeWords(const CellGrid& grid);
  void ResendWordsOfRow(const CellGrid& grid, int row);

  CellPainter painter_;
  std::optional<CellGrid> shown_;
  std::optional<pc::TextPosition> cursor_;  // where the terminal's cursor was left
  // The cursor stays where the reader reads a change on the user's row, for
  // as long as the user stays (this focus, that place).
  std::optional<std::pair<pc::TextPosition, pc::TextPosition>> reading_;
  bool writeRowAgain_ = false;
  std::optional<int> focusRow_;  // the row of the user when last painted
  bool typing_ = false;          // keys went into a field when last painted
  std::string secondStep_;
};

}  // namespace tivro::terminal
