// The cells as a terminal outside UTF-8 shows them: each block symbol as the
// line of the line-drawing set that stands for the edge it draws (a bevel's
// edge a line, its corner a corner), in the same two colours; each German
// letter the set lacks spelled out, the rest of its word moved into the
// next gap of two blanks, so that every other cell stays where it is.
#pragma once

#include "hosts/terminal/terminal_cell.h"
#include "hosts/terminal/terminal_charset.h"

namespace tivro::terminal {

TerminalCell AsLine(const TerminalCell& cell);

void SpellOut(CellGrid& grid, const TerminalCharset& charset);

// Both, where the set is not UTF-8.
void FitToCharset(CellGrid& grid, const TerminalCharset& charset);

}  // namespace tivro::terminal
