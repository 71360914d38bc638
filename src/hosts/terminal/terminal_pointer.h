// Where on the 640x480 screen a mouse report of the terminal points. Where
// the terminal reports pixels the position is exact; a report in cells
// stands for the pixel at the centre of the cell. Where rows of the screen
// are folded away, a terminal row stands for the screen row it shows.
#pragma once

#include <vector>

#include "hosts/terminal/terminal_input.h"
#include "pc/pixel_box.h"

namespace tivro::terminal {

struct PointerGeometry {
  int cellWidth = 8;  // terminal pixels a cell
  int cellHeight = 16;
  int screenWidth = 640;  // terminal pixels the screen covers, from the top left corner
  int screenHeight = 480;
  bool pixelReports = false;  // reports give pixels (SGR pixel mode), not cells
  std::vector<int> rows;      // the screen row each terminal row shows; empty: the same
};

pc::PixelPoint ScreenPointFor(const MouseReport& report, const PointerGeometry& geometry);

}  // namespace tivro::terminal
