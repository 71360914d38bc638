// The bytes that bring the terminal from the cells it shows to new ones:
// only changed cells are sent, in the colours the terminal can show.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "hosts/terminal/terminal_cell.h"
#include "hosts/terminal/terminal_charset.h"

namespace tivro::terminal {

// k16 has bright backgrounds (SGR 100-107), k8 bright letters only; kNone
// leaves the terminal's own colours (the user asked for no colours).
enum class ColourDepth { kTrueColour, k256, k16, k8, kNone };

class CellPainter {
 public:
  explicit CellPainter(ColourDepth depth, TerminalCharset charset = TerminalCharset())
      : depth_(depth), charset_(std::move(charset)) {}

  // Updates the terminal, whose top left corner shows the grid, to `grid`.
  std::string Update(const CellGrid& grid);
  // The terminal shows something else now (cleared, resized): all cells go again.
  void Forget() { shown_.reset(); }
  // The cell goes with the next update, changed or not.
  void Resend(int column, int row) {
    if (shown_) shown_->At(column, row).symbol = U'\uFFFF';  // no cell shows it
  }

 private:
  void AppendPen(std::string& out, const TerminalCell& cell);
  void AppendColour(std::string& out, const CellColour& colour, bool ink) const;

  ColourDepth depth_;
  TerminalCharset charset_;
  std::optional<CellGrid> shown_;
  std::optional<TerminalCell> pen_;  // the colours and underline the terminal writes with
  bool inLines_ = false;             // the terminal is in its line-drawing set
};

}  // namespace tivro::terminal
