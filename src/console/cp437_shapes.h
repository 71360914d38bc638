// The byte of code page 437 that shows a character on the text screen: its
// own where the code page has it, else a close shape (a letter without its
// accent, a light line for a heavy one, plain quotes), else "?".
#pragma once

#include <cstdint>

namespace tivro::console {

std::uint8_t Cp437Shape(char32_t codepoint);

}  // namespace tivro::console
