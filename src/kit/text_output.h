// Text on the graphics screen: the one routine that writes every label, value
// and caption of the setup screen onto the 80x30 grid of 8x16 cells.
#pragma once

#include <string_view>

namespace tivro {

// Paints the text's cells (and one pixel column more) in the colour of the
// first cell's top-left pixel, then has the video BIOS exclusive-or the glyphs
// with `colour` over it. Column and row are 1-based; fractions are rounded.
void DrawText(float column, float row, float colour, std::string_view cp437);

}  // namespace tivro
