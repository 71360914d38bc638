// A picture that says something (the title band, the help button) shown as
// its words in cells: its cells in its main colour, the words centred on its
// middle row, as the front end names them.
#pragma once

#include <array>
#include <vector>

#include "hosts/terminal/terminal_cell.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::terminal {

// The text cells a picture covers, first and last of each.
struct CellSpan {
  int firstColumn, lastColumn, firstRow, lastRow;
};
CellSpan CellsOf(const pc::PictureNote& picture);

bool SameNotes(const std::vector<pc::PictureNote>& a, const std::vector<pc::PictureNote>& b);

// Whether the picture lies on the screen whole.
bool Inside(const pc::PictureNote& picture, const pc::ScreenImage& image);

// The colour most pixels of the rectangle have, and the next one after it.
std::array<int, 2> MainColours(const pc::ScreenImage& image, int x1, int y1, int x2, int y2);

TerminalCell Blank(const pc::ScreenImage& image, int colour);

void PutWords(CellGrid& grid, const pc::ScreenImage& image, const pc::PictureNote& picture);
// Every picture on the screen with words.
void PutAllWords(CellGrid& grid, const pc::ScreenImage& image,
                 const std::vector<pc::PictureNote>& pictures);

}  // namespace tivro::terminal
