// Where on the 640x480 screen a mouse report of the terminal points. Where
// the terminal reports pixels the position is exact; a report in cells
// stands for the pixel at the centre of the cell.
#pragma once

#include "hosts/terminal/terminal_input.h"
#include "pc/pixel_box.h"

namespace tivro::pc {

struct PointerGeometry {
  int cellWidth = 8;  // terminal pixels a cell
  int cellHeight = 16;
  int screenWidth = 640;  // terminal pixels the screen covers, from the top left corner
  int screenHeight = 480;
  bool pixelReports = false;  // reports give pixels (SGR pixel mode), not cells
};

PixelPoint ScreenPointFor(const MouseReport& report, const PointerGeometry& geometry);

}  // namespace tivro::pc
