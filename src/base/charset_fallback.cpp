#include "base/charset_fallback.h"

#include <array>
#include <string_view>

namespace tivro {
namespace {

struct Spelled {
  char32_t character;
  std::string_view letters;
};

// German without its letters: the umlauts with an e, ß as ss.
constexpr std::array kSpellings = {
    Spelled{U'ä', "ae"}, Spelled{U'ö', "oe"}, Spelled{U'ü', "ue"}, Spelled{U'Ä', "Ae"},
    Spelled{U'Ö', "Oe"}, Spelled{U'Ü', "Ue"}, Spelled{U'ß', "ss"},
};

struct Fallback {
  char32_t character;
  char ascii;
};

// One cell's worth of ASCII for what the screen shows besides it.
constexpr std::array kFallbacks = {
    Fallback{U'ä', 'a'}, Fallback{U'ö', 'o'}, Fallback{U'ü', 'u'}, Fallback{U'Ä', 'A'},
    Fallback{U'Ö', 'O'}, Fallback{U'Ü', 'U'}, Fallback{U'ß', 's'}, Fallback{U'é', 'e'},
    Fallback{U'×', 'x'}, Fallback{U'·', '.'}, Fallback{U'°', 'o'}, Fallback{U'←', '<'},
    Fallback{U'→', '>'}, Fallback{U'↑', '^'}, Fallback{U'↓', 'v'},
};

struct LineOf {
  std::u32string_view characters;
  char vt100;  // the VT100 line-drawing character for them
};

// Box drawing, blocks and the signs of the VT100 line-drawing set. Heavy and
// double lines become its single ones.
constexpr std::array kLines = {
    LineOf{U"─━═", 'q'},
    LineOf{U"│┃║", 'x'},
    LineOf{U"┌┍┎┏╒╓╔", 'l'},
    LineOf{U"┐┑┒┓╕╖╗", 'k'},
    LineOf{U"└┕┖┗╘╙╚", 'm'},
    LineOf{U"┘┙┚┛╛╜╝", 'j'},
    LineOf{U"├┝┞┟┠┡┢┣╞╟╠", 't'},
    LineOf{U"┤┥┦┧┨┩┪┫╡╢╣", 'u'},
    LineOf{U"┬┭┮┯┰┱┲┳╤╥╦", 'w'},
    LineOf{U"┴┵┶┷┸┹┺┻╧╨╩", 'v'},
    LineOf{U"┼┽┾┿╀╁╂╃╄╅╆╇╈╉╊╋╪╫╬", 'n'},
    LineOf{U"░", 'h'},
    LineOf{U"▒▓", 'a'},
    LineOf{U"█", '0'},
    LineOf{U"←", ','},
    LineOf{U"→", '+'},
    LineOf{U"↑", '-'},
    LineOf{U"↓", '.'},
    LineOf{U"°", 'f'},
    LineOf{U"±", 'g'},
    LineOf{U"·", '~'},
    LineOf{U"≤", 'y'},
    LineOf{U"≥", 'z'},
    LineOf{U"π", '{'},
    LineOf{U"≠", '|'},
    LineOf{U"£", '}'},
};

}  // namespace

char Vt100Line(char32_t character) {
  for (const LineOf& line : kLines) {
    if (line.characters.find(character) != std::u32string_view::npos) return line.vt100;
  }
  return 0;
}

char AsciiSign(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  for (const auto& fallback : kFallbacks) {
    if (fallback.character == character) return fallback.ascii;
  }
  switch (Vt100Line(character)) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n':
      return '+';
    case 0:
      break;
    default:
      return '#';
  }
  if (character >= 0x2580 && character <= 0x259F) return '#';  // blocks and shades
  return '?';
}

std::string_view GermanSpelling(char32_t character) {
  for (const Spelled& spelled : kSpellings) {
    if (spelled.character == character) return spelled.letters;
  }
  return {};
}

}  // namespace tivro
