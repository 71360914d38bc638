// The block or sextant symbol, with its two colours, that best shows a text
// cell that is no glyph (bevel lines, parts of a picture). libchafa chooses.
#pragma once

#include <cstdint>

#include "services/platform/terminal/terminal_cell.h"

struct ChafaCanvas;

namespace tivro::pc {

class CellSymbols {
 public:
  CellSymbols();
  CellSymbols(const CellSymbols&) = delete;
  CellSymbols& operator=(const CellSymbols&) = delete;
  ~CellSymbols();

  // `rgb` holds the cell's 8x16 pixels, three bytes each, `stride` bytes a row.
  TerminalCell Pick(const std::uint8_t* rgb, int stride);

 private:
  ChafaCanvas* canvas_ = nullptr;
};

}  // namespace tivro::pc
