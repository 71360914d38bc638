// The codes the PC keyboard BIOS stores for keys that type nothing plain:
// Enter, Esc, function and cursor keys, and the Alt and Ctrl combinations.
// Hosts name the key and its modifiers; this says what the BIOS would store.
#pragma once

#include <optional>

#include "pc/keyboard_buffer.h"

namespace tivro::pc {

enum class PcKey {
  kEscape,
  kBackspace,
  kTab,
  kEnter,
  kKeypadEnter,
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kUp,
  kDown,
  kLeft,
  kRight,
};

struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

std::optional<Key> PcKeyCode(PcKey key, const PcModifiers& modifiers);
// F1..F12.
std::optional<Key> FunctionKeyCode(int number, const PcModifiers& modifiers);
// The letter keys by position, 0 for A to 25 for Z: Alt gives the scan code
// alone, Ctrl the control character; plain letters are typed text (nothing).
std::optional<Key> LetterKeyCode(int index, const PcModifiers& modifiers);
// Alt with a digit or punctuation key of the US layout, by its character.
std::optional<Key> AltTypingKeyCode(char character);

}  // namespace tivro::pc
