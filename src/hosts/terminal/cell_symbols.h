// The block or sextant symbol, with its two colours, that best shows a text
// cell that is no glyph (bevel lines, parts of a picture), of the symbols the
// terminal can show. libchafa chooses.
#pragma once

#include <cstdint>

#include "hosts/terminal/terminal_cell.h"

struct ChafaCanvas;

namespace tivro::terminal {

// The symbols a terminal's font is known to have, besides the blank and the
// full block.
enum class SymbolSet { kSextants, kQuadrants, kHalfBlocks, kAscii };

class CellSymbols {
 public:
  explicit CellSymbols(SymbolSet set = SymbolSet::kSextants);
  CellSymbols(const CellSymbols&) = delete;
  CellSymbols& operator=(const CellSymbols&) = delete;
  ~CellSymbols();

  // `rgb` holds the cell's 8x16 pixels, three bytes each, `stride` bytes a row.
  TerminalCell Pick(const std::uint8_t* rgb, int stride);

 private:
  ChafaCanvas* canvas_ = nullptr;
};

}  // namespace tivro::terminal
