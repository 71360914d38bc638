// How large a terminal may say it is and be believed: a size beyond these is
// taken as unknown, and the screen goes in cells. Together with the largest
// image scale (pixel_painter.h) they hold the memory an image costs to a few
// megabytes, whatever the terminal answers.
#pragma once

namespace tivro::terminal {

inline constexpr long kMostTerminalCells = 4096;    // columns or rows
inline constexpr long kMostTerminalPixels = 16384;  // the text area's width or height
inline constexpr long kMostCellPixels = 256;        // a cell's width or height

inline bool PlausibleCells(long columns, long rows) {
  return columns > 0 && rows > 0 && columns <= kMostTerminalCells && rows <= kMostTerminalCells;
}

inline bool PlausiblePixels(long width, long height) {
  return width > 0 && height > 0 && width <= kMostTerminalPixels && height <= kMostTerminalPixels;
}

// A text area of these pixels in these cells.
inline bool PlausibleTextArea(long columns, long rows, long width, long height) {
  return PlausibleCells(columns, rows) && PlausiblePixels(width, height) &&
         width / columns <= kMostCellPixels && height / rows <= kMostCellPixels;
}

}  // namespace tivro::terminal
