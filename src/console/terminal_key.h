// A key as a terminal program receives it, before it is encoded into bytes:
// a character, or a named key, with the modifiers held.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard_buffer.h"

namespace tivro::console {

struct TerminalKey {
  enum class Name {
    kCharacter,
    kEnter,
    kEscape,
    kBackspace,
    kTab,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kFunction,
  };
  Name name = Name::kCharacter;
  char32_t character = 0;  // for kCharacter
  int function = 0;        // 1..12 for kFunction
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const TerminalKey&) const = default;
};

// The key a BIOS key stands for: characters of code page 437, Ctrl+letter
// codes, and the scan codes of the function, cursor and Alt keys. Nothing for
// a scan code no terminal key has.
std::optional<TerminalKey> TerminalKeyOf(pc::Key key);

}  // namespace tivro::console
