// What the terminfo database says of a terminal type: its colours, whether
// it can place the cursor, whether it takes direct (24-bit) colours, and
// its line-drawing set.
#pragma once

#include <string>

#include "hosts/terminal/terminal_charset.h"

namespace tivro::terminal {

struct TerminalDescription {
  bool known = false;  // the database has the type
  int colours = 0;     // 0 for none
  bool cursorAddressing = false;
  bool directColour = false;   // the RGB or Tc extension
  LineDrawingSet lineDrawing;  // none where the type has no acsc and smacs
};

TerminalDescription DescriptionOf(const std::string& term);

}  // namespace tivro::terminal
