#include "console/cell_of_vterm.h"

#include <utility>

#include "console/cp437_shapes.h"
#include "console/text_colours.h"

namespace tivro::console {
namespace {

int ColourOf(const VTermColor& colour, int fallback) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return TextColourOfAnsi(colour.indexed.idx);
  return NearestTextColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// The first cell of a wide character shows "?", the cell it covers stays blank.
std::uint8_t CharacterOf(const VTermScreenCell& cell) {
  const std::uint32_t first = cell.chars[0];
  if (first == 0 || first == static_cast<std::uint32_t>(-1)) return ' ';
  if (cell.width > 1) return '?';
  return Cp437Shape(static_cast<char32_t>(first));
}

}  // namespace

pc::TextCell TextCellOf(const VTermScreenCell& cell) {
  int foreground = ColourOf(cell.fg, 7);
  int background = ColourOf(cell.bg, 0);
  if (cell.attrs.bold) foreground |= 8;
  if (cell.attrs.reverse) std::swap(foreground, background);
  return {CharacterOf(cell), static_cast<std::uint8_t>(background << 4 | foreground)};
}

}  // namespace tivro::console
