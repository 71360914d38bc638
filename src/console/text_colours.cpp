/*
 * Converts between terminal colour numbers and text attribute colours. The 16 basic colours go
 * through one small table in both directions; cube and grey colours are first turned into RGB and
 * then matched against the default VGA palette, so a palette changed at run time has no effect on
 * the choice.
 */
#include "console/text_colours.h"

#include <array>
#include <limits>

#include "pc/vga.h"

namespace tivro::console {
namespace {

// ANSI black, red, green, yellow, blue, magenta, cyan, white.
constexpr std::array<int, 8> kAnsiToText = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256-colour palette's RGB: the cube's levels and the greys.
std::array<std::uint8_t, 3> CubeRgb(int index) {
  static constexpr std::array<std::uint8_t, 6> kLevels = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  // Red counts in 36s, green in 6s and blue in ones: index 196 gives 180, thus levels 5, 0, 0 and
  // the colour 255, 0, 0.
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

}  // namespace

int TextColourOfAnsi(int index) {
  if (index < 8) return kAnsiToText[index & 7];
  if (index < 16) return kAnsiToText[index & 7] + 8;
  const auto rgb = CubeRgb(index & 255);
  return NearestTextColour(rgb[0], rgb[1], rgb[2]);
}

int NearestTextColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int colour = 0; colour < 16; ++colour) {
    const auto shown = pc::Vga::ColourToRgb(pc::Vga::kDefaultPalette[colour]);
    const int dr = shown[0] - red;
    const int dg = shown[1] - green;
    const int db = shown[2] - blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so on a tie the lower colour number wins.
    if (distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

int AnsiOfTextColour(int colour) {
  for (int ansi = 0; ansi < 8; ++ansi) {
    // Bit 3 is brightness in both orders and is carried over: 12 has the low bits 4, found at ANSI
    // 1, and gives 9.
    if (kAnsiToText[ansi] == (colour & 7)) return ansi + (colour & 8);
  }
  return 7;
}

}  // namespace tivro::console
