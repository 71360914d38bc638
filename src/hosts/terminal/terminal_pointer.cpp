#include "hosts/terminal/terminal_pointer.h"

#include <algorithm>

#include "pc/vga.h"

namespace tivro::pc {
namespace {

// Terminal pixels to screen pixels, counted in halves so that a cell's
// centre between two pixels goes to the one right and below of it.
int ScreenCoordinate(long twiceTerminal, int terminalSpan, int screenSpan) {
  if (terminalSpan <= 0) return 0;
  const long screen = twiceTerminal * screenSpan / (2L * terminalSpan);
  return static_cast<int>(std::clamp<long>(screen, 0, screenSpan - 1));
}

}  // namespace

PixelPoint ScreenPointFor(const MouseReport& report, const PointerGeometry& geometry) {
  long twiceX = 0;
  long twiceY = 0;
  if (geometry.pixelReports) {
    twiceX = 2L * (report.column - 1);  // reports count from 1
    twiceY = 2L * (report.line - 1);
  } else {
    twiceX = (2L * report.column - 1) * geometry.cellWidth;
    twiceY = (2L * report.line - 1) * geometry.cellHeight;
  }
  return {ScreenCoordinate(twiceX, geometry.screenWidth, Vga::kWidth),
          ScreenCoordinate(twiceY, geometry.screenHeight, Vga::kHeight)};
}

}  // namespace tivro::pc
