// Which BIOS key a key press of the window gives. Characters come through the
// window's text input (so the user's layout decides them); this map covers the
// keys that type nothing: Enter, Esc, function and cursor keys, and the Alt and
// Ctrl combinations, which go by key position as the PC keyboard's scan codes do.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/keyboard_buffer.h"

namespace tivro::sdl {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;   // without AltGr
  bool alt = false;    // the left Alt key; the right one is AltGr on many layouts
  bool altGr = false;  // types the layout's third characters, never an Alt code
  bool numLock = false;
};

struct KeyPress {
  int scancode = 0;              // SDL scancode: the key's position on a US keyboard
  char32_t layoutCharacter = 0;  // the unshifted character the layout puts there, if any
  KeyModifiers modifiers;
};

// The key to push, or nothing when the press types text (or means nothing).
std::optional<pc::Key> BiosKeyFor(const KeyPress& press);

// Whether a typed character (its code page 437 byte) becomes a key: only the
// characters the field editor takes into a value (the blank, ':' and '*'
// to 'z'). Text never becomes ESC, Enter, Backspace or another control key,
// as "←" would (code page 437's glyph for 0x1B) on a German AltGr+Z.
bool TypesAKey(std::uint8_t cp437);

// Alt+Enter switches between the window and full screen instead of typing.
bool TogglesFullScreen(const KeyPress& press);

// The scancode of a key position by SDL's name for it ("Z", "F1", "Keypad 8").
int ScancodeByName(std::string_view name);

}  // namespace tivro::sdl
