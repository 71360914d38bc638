#include "hosts/terminal/terminal_pointer.h"

#include <algorithm>

#include "pc/vga.h"

namespace tivro::terminal {
namespace {

// Terminal pixels to screen pixels, counted in halves so that a cell's
// centre between two pixels goes to the one right and below of it.
int ScreenCoordinate(long twiceTerminal, int terminalSpan, int screenSpan) {
  if (terminalSpan <= 0) return 0;
  const long screen = twiceTerminal * screenSpan / (2L * terminalSpan);
  return static_cast<int>(std::clamp<long>(screen, 0, screenSpan - 1));
}

// The terminal's line (from 1) as the screen's, through the folded rows.
long UnfoldedLine(long line, const std::vector<int>& rows) {
  if (rows.empty()) return line;
  const long shown = std::clamp<long>(line - 1, 0, static_cast<long>(rows.size()) - 1);
  return rows[static_cast<std::size_t>(shown)] + 1;
}

}  // namespace

pc::PixelPoint ScreenPointFor(const MouseReport& report, const PointerGeometry& geometry) {
  long twiceX = 0;
  long twiceY = 0;
  if (geometry.pixelReports) {
    twiceX = 2L * (report.column - 1);  // reports count from 1
    const long y = std::max(0L, static_cast<long>(report.line) - 1);
    const long cell = std::max(geometry.cellHeight, 1);
    twiceY = 2L * ((UnfoldedLine(y / cell + 1, geometry.rows) - 1) * cell + y % cell);
  } else {
    twiceX = (2L * report.column - 1) * geometry.cellWidth;
    twiceY = (2L * UnfoldedLine(report.line, geometry.rows) - 1) * geometry.cellHeight;
  }
  return {ScreenCoordinate(twiceX, geometry.screenWidth, pc::Vga::kWidth),
          ScreenCoordinate(twiceY, geometry.screenHeight, pc::Vga::kHeight)};
}

}  // namespace tivro::terminal
