// What stands for a character that a terminal's character set lacks: German
// without its letters (ae for ä), the VT100 line-drawing character of a line
// or sign, and an ASCII sign (no letter) for either where nothing else goes.
#pragma once

#include <string>
#include <string_view>

namespace tivro {

// "ae" for "ä", "ss" for "ß", ...; empty for any other character.
std::string_view GermanSpelling(char32_t character);
// 'q' for "─" (and the heavy and double lines), 'l' for "┌", 'a' for "▒",
// ',' for "←" ...; 0 for a character the set has no form for.
char Vt100Line(char32_t character);
// One ASCII character: itself, the letter without its dots, '-' '|' '+' for
// lines, '#' for blocks and shades, '?' for the rest.
char AsciiSign(char32_t character);

}  // namespace tivro
