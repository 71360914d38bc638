// Terminal colours as the 16 colours of a text attribute. The orders differ:
// ANSI counts red before blue (1 red, 4 blue), the attribute blue first
// (1 blue, 4 red).
#pragma once

#include <cstdint>

namespace tivro::console {

// An ANSI colour number 0..255 (the 16 basic ones, the 6x6x6 cube, the greys)
// as the nearest attribute colour 0..15.
int TextColourOfAnsi(int index);
// A 24-bit colour as the nearest attribute colour, by distance in RGB.
int NearestTextColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The ANSI number 0..15 that stands for an attribute colour.
int AnsiOfTextColour(int colour);

}  // namespace tivro::console
