#include "hosts/terminal/terminal_keymap.h"

#include <array>

#include "base/cp437.h"
#include "pc/pc_keyboard.h"
#include "pc/scan_codes.h"

namespace tivro::pc {
namespace {

struct SymbolKey {
  TermKeySym symbol;
  PcKey key;
};

constexpr std::array kSymbolKeys = {
    SymbolKey{TERMKEY_SYM_ESCAPE, PcKey::kEscape},
    SymbolKey{TERMKEY_SYM_BACKSPACE, PcKey::kBackspace},
    SymbolKey{TERMKEY_SYM_DEL, PcKey::kBackspace},
    SymbolKey{TERMKEY_SYM_TAB, PcKey::kTab},
    SymbolKey{TERMKEY_SYM_ENTER, PcKey::kEnter},
    SymbolKey{TERMKEY_SYM_KPENTER, PcKey::kKeypadEnter},
    SymbolKey{TERMKEY_SYM_INSERT, PcKey::kInsert},
    SymbolKey{TERMKEY_SYM_DELETE, PcKey::kDelete},
    SymbolKey{TERMKEY_SYM_HOME, PcKey::kHome},
    SymbolKey{TERMKEY_SYM_FIND, PcKey::kHome},  // the VT220 keypad's names
    SymbolKey{TERMKEY_SYM_END, PcKey::kEnd},
    SymbolKey{TERMKEY_SYM_SELECT, PcKey::kEnd},
    SymbolKey{TERMKEY_SYM_PAGEUP, PcKey::kPageUp},
    SymbolKey{TERMKEY_SYM_PAGEDOWN, PcKey::kPageDown},
    SymbolKey{TERMKEY_SYM_UP, PcKey::kUp},
    SymbolKey{TERMKEY_SYM_DOWN, PcKey::kDown},
    SymbolKey{TERMKEY_SYM_LEFT, PcKey::kLeft},
    SymbolKey{TERMKEY_SYM_RIGHT, PcKey::kRight},
};

PcModifiers ModifiersOf(const TermKeyKey& key) {
  return {(key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0, (key.modifiers & TERMKEY_KEYMOD_CTRL) != 0,
          (key.modifiers & TERMKEY_KEYMOD_ALT) != 0};
}

std::optional<Key> SymbolKeyFor(const TermKeyKey& key) {
  if (key.code.sym == TERMKEY_SYM_SPACE) return Key{' ', scan::kSpace};
  for (const auto& entry : kSymbolKeys) {
    if (entry.symbol == key.code.sym) return PcKeyCode(entry.key, ModifiersOf(key));
  }
  return std::nullopt;
}

std::optional<Key> FunctionKeyFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
  PcModifiers modifiers = ModifiersOf(key);
  int number = key.code.number;
  if (numbering == FunctionKeyNumbering::kRxvt) {
    if (number >= 13 && number <= 20) {
      number -= 10;
      modifiers.shift = true;
    }
    return FunctionKeyCode(number, modifiers);
  }
  const int group = (number - 1) / 12;  // plain, Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift
  number -= 12 * group;
  modifiers.shift = modifiers.shift || group == 1 || group == 3 || group == 5;
  modifiers.ctrl = modifiers.ctrl || group == 2 || group == 3;
  modifiers.alt = modifiers.alt || group == 4 || group == 5;
  return FunctionKeyCode(number, modifiers);
}

std::optional<Key> CharacterKeyFor(const TermKeyKey& key) {
  const PcModifiers modifiers = ModifiersOf(key);
  const char32_t codepoint = key.code.codepoint;
  const bool letter =
      (codepoint >= U'a' && codepoint <= U'z') || (codepoint >= U'A' && codepoint <= U'Z');
  if (modifiers.ctrl && !modifiers.alt && (codepoint == U'h' || codepoint == U'H')) {
    return PcKeyCode(PcKey::kBackspace, {});  // 0x08 from a terminal that sends it for Backspace
  }
  if ((modifiers.alt || modifiers.ctrl) && letter) {
    return LetterKeyCode(static_cast<int>((codepoint | 0x20) - U'a'), modifiers);
  }
  if (modifiers.alt) {
    if (modifiers.ctrl || codepoint > 0x7F) return std::nullopt;
    return AltTypingKeyCode(static_cast<char>(codepoint));
  }
  if (modifiers.ctrl) return std::nullopt;
  const auto byte = UnicodeToCp437(codepoint);
  if (!byte || *byte < 0x20) return std::nullopt;  // only what the screen shows can be typed
  return Key{*byte, 0};
}

}  // namespace

FunctionKeyNumbering NumberingFor(const std::string& term) {
  const bool rxvtLike = term.rfind("rxvt", 0) == 0 || term.rfind("linux", 0) == 0;
  return rxvtLike ? FunctionKeyNumbering::kRxvt : FunctionKeyNumbering::kXterm;
}

std::optional<Key> BiosKeyFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return CharacterKeyFor(key);
    case TERMKEY_TYPE_FUNCTION:
      return FunctionKeyFor(key, numbering);
    case TERMKEY_TYPE_KEYSYM:
      return SymbolKeyFor(key);
    default:
      return std::nullopt;
  }
}

}  // namespace tivro::pc
