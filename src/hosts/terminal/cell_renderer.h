// The screen as terminal cells, one for each 8x16 text cell: glyph cells as
// their characters, every other cell as a block or sextant symbol.
#pragma once

#include <optional>
#include <vector>

#include "hosts/terminal/cell_symbols.h"
#include "hosts/terminal/glyph_matcher.h"
#include "hosts/terminal/terminal_cell.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::terminal {

class CellRenderer {
 public:
  explicit CellRenderer(SymbolSet symbols = SymbolSet::kSextants) : symbols_(symbols) {}

  // The 80x30 cells of a 640x480 graphics screen, each picture that says
  // something as its words. Cells whose pixels and colours are as in the
  // previous call keep their result.
  const CellGrid& Graphics(const pc::ScreenImage& image,
                           const std::vector<pc::PictureNote>& pictures = {});
  // The 80x25 cells of the text mode, straight from its characters.
  static CellGrid Text(const pc::Vga& video);

  // What one cell of the graphics screen becomes.
  TerminalCell GraphicsCell(const pc::ScreenImage& image, int column, int row);

 private:
  bool CellUnchanged(const pc::ScreenImage& image, int column, int row) const;

  GlyphMatcher matcher_;
  CellSymbols symbols_;
  std::optional<pc::ScreenImage> previous_;
  std::vector<pc::PictureNote> pictures_;
  CellGrid grid_;
};

}  // namespace tivro::terminal
