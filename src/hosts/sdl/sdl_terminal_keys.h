// Which terminal key a key press of the window gives to a program on the
// console. Alt and Ctrl with a letter or digit go by the character the
// layout puts on the key, as a terminal sends them (Alt+Z is ESC z on a
// German keyboard too); every other key as the BIOS key it stands for.
// Typed text comes through the window's text input.
#pragma once

#include <optional>

#include "console/terminal_key.h"
#include "hosts/sdl/sdl_keymap.h"

namespace tivro::sdl {

std::optional<console::TerminalKey> TerminalKeyFor(const KeyPress& press);

}  // namespace tivro::sdl
