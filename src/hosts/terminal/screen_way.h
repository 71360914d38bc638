// One way of showing the screen in the terminal, chosen once from what the
// terminal can do: cells (block symbols and letters), pixels (an image where
// it fits at a whole scale, else cells) or text (for a screen reader). The
// terminal screen folds the rows and asks for room alike for all three.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hosts/terminal/pixel_painter.h"
#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_cell.h"
#include "hosts/terminal/terminal_session.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::terminal {

class ScreenWay {
 public:
  virtual ~ScreenWay() = default;

  // Where the graphics screen goes as an image in a terminal of this size;
  // nothing where it goes in cells.
  virtual std::optional<PixelLayout> ImageLayout(const TerminalSize& /*size*/) const {
    return std::nullopt;
  }
  // The bytes of the image, where ImageLayout gives one.
  virtual std::string Image(const pc::ScreenImage& /*image*/, const TerminalSize& /*size*/) {
    return {};
  }
  // Whether a look shown only in passing (a button held down) is shown; a
  // reader would speak it before the state the action ends in.
  virtual bool ShowsPassingLooks() const { return true; }
  // Where the user is in the cells last made by Grid.
  virtual std::optional<pc::TextPosition> Focus(const pc::ScreenNotes& notes) const {
    return notes.Focus();
  }
  // The screen's cells as this way shows them.
  virtual CellGrid Grid(const pc::Vga& video, const pc::ScreenNotes& notes) = 0;
  // The bytes that bring the terminal's cells up to `shown`; the focus is
  // where the user is, in the terminal's rows; `typing`: keys go into a field.
  virtual std::string Cells(const CellGrid& shown, const std::optional<pc::TextPosition>& focus,
                            bool typing) = 0;
  // The bytes that put the cursor where the user is, when nothing changed;
  // `typing`: keys go into a field.
  virtual std::string Cursor(const std::optional<pc::TextPosition>& /*focus*/, bool /*typing*/) {
    return {};
  }
  // The bytes that go only once the terminal has shown those last given
  // (a reader of its text takes them for a change of their own); empty
  // where there are none.
  virtual std::string SecondStep() { return {}; }
  // The bytes that take this way's images from the terminal (kitty keeps
  // them through a clearing).
  virtual std::string Remove() { return {}; }
  // The terminal's cells are lost (folded anew, cleared for a message).
  virtual void ForgetCells() = 0;
  // All the terminal showed is lost (resized, used by a program).
  virtual void Forget() { ForgetCells(); }
};

std::unique_ptr<ScreenWay> ScreenWayFor(const TerminalCapabilities& capabilities);

}  // namespace tivro::terminal
