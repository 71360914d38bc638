/*
 * Turns a key that libtermkey decoded into the code the PC keyboard BIOS would store. BiosKeyFor
 * picks one of three helpers by the key's type: characters, numbered function keys, or named keys
 * looked up in a table. Each helper takes the modifiers from ModifiersOf, changes them where the
 * terminal's coding hides one, and leaves the scan code to the pc functions where modifiers
 * matter. An empty result means that no BIOS key stands for the input. Nothing is kept between
 * calls.
 */
#include "hosts/terminal/terminal_keymap.h"

#include <array>

#include "base/cp437.h"
#include "hosts/terminal/terminal_charset.h"
#include "pc/pc_keyboard.h"
#include "pc/scan_codes.h"

namespace tivro::terminal {
namespace {

struct SymbolKey {
  TermKeySym symbol;
  pc::PcKey key;
};

// Searched from the top, the first match winning. Several symbols may share one PC key, as DEL and
// Backspace do; a symbol without a row gives no key.
constexpr std::array kSymbolKeys = {
    SymbolKey{TERMKEY_SYM_ESCAPE, pc::PcKey::kEscape},
    SymbolKey{TERMKEY_SYM_BACKSPACE, pc::PcKey::kBackspace},
    SymbolKey{TERMKEY_SYM_DEL, pc::PcKey::kBackspace},
    SymbolKey{TERMKEY_SYM_TAB, pc::PcKey::kTab},
    SymbolKey{TERMKEY_SYM_ENTER, pc::PcKey::kEnter},
    SymbolKey{TERMKEY_SYM_KPENTER, pc::PcKey::kKeypadEnter},
    SymbolKey{TERMKEY_SYM_INSERT, pc::PcKey::kInsert},
    SymbolKey{TERMKEY_SYM_DELETE, pc::PcKey::kDelete},
    SymbolKey{TERMKEY_SYM_HOME, pc::PcKey::kHome},
    SymbolKey{TERMKEY_SYM_FIND, pc::PcKey::kHome},  // the VT220 keypad's names
    SymbolKey{TERMKEY_SYM_END, pc::PcKey::kEnd},
    SymbolKey{TERMKEY_SYM_SELECT, pc::PcKey::kEnd},
    SymbolKey{TERMKEY_SYM_PAGEUP, pc::PcKey::kPageUp},
    SymbolKey{TERMKEY_SYM_PAGEDOWN, pc::PcKey::kPageDown},
    SymbolKey{TERMKEY_SYM_UP, pc::PcKey::kUp},
    SymbolKey{TERMKEY_SYM_DOWN, pc::PcKey::kDown},
    SymbolKey{TERMKEY_SYM_LEFT, pc::PcKey::kLeft},
    SymbolKey{TERMKEY_SYM_RIGHT, pc::PcKey::kRight},
};

pc::PcModifiers ModifiersOf(const TermKeyKey& key) {
  return {(key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0, (key.modifiers & TERMKEY_KEYMOD_CTRL) != 0,
          (key.modifiers & TERMKEY_KEYMOD_ALT) != 0};
}

std::optional<pc::Key> SymbolKeyFor(const TermKeyKey& key) {
  // Space is answered ahead of the table, so its modifiers are dropped: Ctrl+Space comes out as a
  // plain space.
  if (key.code.sym == TERMKEY_SYM_SPACE) return pc::Key{' ', pc::scan::kSpace};
  for (const auto& entry : kSymbolKeys) {
    if (entry.symbol == key.code.sym) return pc::PcKeyCode(entry.key, ModifiersOf(key));
  }
  return std::nullopt;
}

std::optional<pc::Key> FunctionKeyFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
  pc::PcModifiers modifiers = ModifiersOf(key);
  int number = key.code.number;
  if (numbering == FunctionKeyNumbering::kRxvt) {
    if (number >= 13 && number <= 20) {
      // F13 becomes Shift+F3 and F20 Shift+F10; numbers outside this range pass on unchanged.
      number -= 10;
      modifiers.shift = true;
    }
    return pc::FunctionKeyCode(number, modifiers);
  }
  // Twelve keys a group: 25 gives group 2 and number 1, so Ctrl+F1; 12 stays in group 0. Modifiers
  // libtermkey reported itself are kept beside the group's.
  const int group = (number - 1) / 12;  // plain, Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift
  number -= 12 * group;
  modifiers.shift = modifiers.shift || group == 1 || group == 3 || group == 5;
  modifiers.ctrl = modifiers.ctrl || group == 2 || group == 3;
  modifiers.alt = modifiers.alt || group == 4 || group == 5;
  return pc::FunctionKeyCode(number, modifiers);
}

std::optional<pc::Key> CharacterKeyFor(const TermKeyKey& key) {
  const pc::PcModifiers modifiers = ModifiersOf(key);
  const char32_t codepoint = key.code.codepoint;
  const bool letter =
      (codepoint >= U'a' && codepoint <= U'z') || (codepoint >= U'A' && codepoint <= U'Z');
  // Must come before the letter branch, which would make it Ctrl+H. With Alt held as well it is
  // left to that branch.
  if (modifiers.ctrl && !modifiers.alt && (codepoint == U'h' || codepoint == U'H')) {
    return pc::PcKeyCode(pc::PcKey::kBackspace,
                         {});  // 0x08 from a terminal that sends it for Backspace
  }
  if ((modifiers.alt || modifiers.ctrl) && letter) {
    // Setting bit 0x20 folds capitals onto small letters, so 'A' and 'a' both give index 0.
    return pc::LetterKeyCode(static_cast<int>((codepoint | 0x20) - U'a'), modifiers);
  }
  if (modifiers.alt) {
    // The bound also keeps the cast to char below within ASCII.
    if (modifiers.ctrl || codepoint > 0x7F) return std::nullopt;
    return pc::AltTypingKeyCode(static_cast<char>(codepoint));
  }
  if (modifiers.ctrl) return std::nullopt;
  const auto byte = UnicodeToCp437(codepoint);
  if (!byte || *byte < 0x20) return std::nullopt;  // only what the screen shows can be typed
  return pc::Key{*byte, 0};
}

}  // namespace

bool MetaBytesFor(const std::string& codeset) {
  return TerminalCharset(codeset).Ascii();
}

std::optional<pc::Key> EighthBitAltKeyFor(char32_t codepoint) {
  constexpr char32_t kEighthBit = 0x80;
  if (codepoint < kEighthBit) return std::nullopt;
  // The check above keeps this unsigned subtraction from wrapping. U+00EC less 0x80 is 0x6C, 'l',
  // which gives letter index 11.
  const char32_t below = codepoint - kEighthBit;
  const bool letter = (below >= U'a' && below <= U'z') || (below >= U'A' && below <= U'Z');
  if (!letter) return std::nullopt;
  return pc::LetterKeyCode(static_cast<int>((below | 0x20) - U'a'), {.alt = true});
}

std::optional<pc::Key> BiosKeyFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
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

}  // namespace tivro::terminal
