// What the terminal shows of the emulated screen: the graphics screen in
// cells, as an image or as plain text for a screen reader, the text mode in
// cells, or, where the terminal is too small for the cells even with the
// rows without text folded, a message asking for more room.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/screen_way.h"
#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_pointer.h"
#include "hosts/terminal/terminal_session.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::terminal {

class TerminalScreen {
 public:
  explicit TerminalScreen(const TerminalCapabilities& capabilities);
  ~TerminalScreen();

  // The bytes that bring the terminal up to date with the screen; empty when
  // nothing changed. Shown as text, the notes say what the pictures are and
  // where the cursor goes.
  std::string Update(const pc::Vga& video, const TerminalSize& size,
                     const pc::ScreenNotes& notes = {});
  // What goes once the terminal has shown the bytes of the last Update:
  // empty where nothing waits for that.
  std::string SecondStep() { return way_->SecondStep(); }
  // Whether the terminal has room to show the screen as it is now.
  bool Fits(const pc::Vga& video, const TerminalSize& size) const;
  // The terminal's contents are lost (resized, used by a program).
  void DrawAllAgain();
  // How mouse reports map to the screen as it is shown now.
  PointerGeometry Pointer(const TerminalSize& size) const;

 private:
  bool AsImage(const pc::Vga& video, const TerminalSize& size) const;
  std::string Notice(const TerminalSize& size, int columns, int rows);
  // The grid folded to the terminal's rows; empty where it does not fit.
  std::string Shown(const CellGrid& grid, const TerminalSize& size,
                    const std::optional<pc::TextPosition>& focus, bool typing);
  std::optional<pc::TextPosition> FoldedFocus(const std::optional<pc::TextPosition>& focus) const;

  TerminalCapabilities capabilities_;
  TerminalCharset charset_;
  std::unique_ptr<ScreenWay> way_;  // chosen once
  std::optional<std::uint64_t> shownGeneration_;
  std::optional<TerminalSize> shownSize_;
  std::vector<int> shownRows_;       // the screen's text rows the terminal shows, in order
  std::optional<int> rowsWithText_;  // of the screen last shown as cells or text
  bool noticeShown_ = false;
};

}  // namespace tivro::terminal
