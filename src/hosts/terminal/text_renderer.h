// The screen as plain text for a screen reader, one terminal cell for each
// 8x16 text cell: every glyph as its character, each picture by what it
// says, and every other cell (bevels, icons, the caret's shade) a blank in
// its colour. No block or sextant symbol is ever shown: a reader would spell
// them out one by one.
#pragma once

#include <utility>
#include <vector>

#include "hosts/terminal/glyph_matcher.h"
#include "hosts/terminal/terminal_cell.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::terminal {

// What may appear: printable ASCII, Latin-1 and box drawing.
bool Readable(char32_t symbol);

class TextRenderer {
 public:
  // The 80x30 cells of a 640x480 graphics screen with these pictures on it.
  CellGrid Graphics(const pc::ScreenImage& image,
                    const std::vector<pc::PictureNote>& pictures) const;
  // The 80x25 cells of the text mode.
  static CellGrid Text(const pc::Vga& video);
  // Each text that runs past the right edge, whole on the blank line below
  // it (from its own column where it fits), in its colours, instead of the
  // piece that wrapped there.
  // Gives where each text began on its row and where it now stands whole.
  using WholeText = std::pair<pc::TextPosition, pc::TextPosition>;
  static std::vector<WholeText> PutRunOvers(CellGrid& grid,
                                            const std::vector<pc::ScreenNotes::TextNote>& texts);
  // What such a text wrapped there before it got shorter goes too, blank in
  // its colours, where a cell still shows it: a piece of a value that is no
  // more. A text drawn there since stays.
  static void LeaveOutLeftovers(CellGrid& grid,
                                const std::vector<pc::ScreenNotes::TextNote>& leftovers);

 private:
  TerminalCell Cell(const pc::ScreenImage& image, int column, int row) const;

  GlyphMatcher matcher_;
};

}  // namespace tivro::terminal
