/*
 * Turns a key press into the BIOS key it stands for, or into nothing, which lets the text event
 * that follows supply the character. BiosKeyFor first settles what AltGr leaves over, then goes by
 * scancode: the special keys with F11 and F12, F1 to F10, letters, the keypad, and last the typing
 * keys that count only with Alt. The keypad's cursor keys are looked up again as special keys. The
 * codes themselves come from the pc keyboard functions; nothing here keeps state between calls.
 */
#include "hosts/sdl/sdl_keymap.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <string>

#include "pc/pc_keyboard.h"

namespace tivro::sdl {
namespace {

// A key that types nothing, by its name on the PC keyboard.
struct SpecialKey {
  SDL_Scancode scancode;
  pc::PcKey key;
};

// IsSpecialKey and SpecialKeyFor both read this table, so a new row serves both; F11 and F12 are
// named in each function instead.
constexpr std::array kSpecialKeys = {
    SpecialKey{SDL_SCANCODE_ESCAPE, pc::PcKey::kEscape},
    SpecialKey{SDL_SCANCODE_BACKSPACE, pc::PcKey::kBackspace},
    SpecialKey{SDL_SCANCODE_TAB, pc::PcKey::kTab},
    SpecialKey{SDL_SCANCODE_RETURN, pc::PcKey::kEnter},
    SpecialKey{SDL_SCANCODE_KP_ENTER, pc::PcKey::kKeypadEnter},
    SpecialKey{SDL_SCANCODE_INSERT, pc::PcKey::kInsert},
    SpecialKey{SDL_SCANCODE_DELETE, pc::PcKey::kDelete},
    SpecialKey{SDL_SCANCODE_HOME, pc::PcKey::kHome},
    SpecialKey{SDL_SCANCODE_END, pc::PcKey::kEnd},
    SpecialKey{SDL_SCANCODE_PAGEUP, pc::PcKey::kPageUp},
    SpecialKey{SDL_SCANCODE_PAGEDOWN, pc::PcKey::kPageDown},
    SpecialKey{SDL_SCANCODE_UP, pc::PcKey::kUp},
    SpecialKey{SDL_SCANCODE_DOWN, pc::PcKey::kDown},
    SpecialKey{SDL_SCANCODE_LEFT, pc::PcKey::kLeft},
    SpecialKey{SDL_SCANCODE_RIGHT, pc::PcKey::kRight},
};

// The keypad's digits move the cursor while Num Lock is off (or Shift is held).
struct KeypadKey {
  SDL_Scancode scancode;
  // Must be a scancode SpecialKeyFor knows, or KeypadFor returns nothing for it.
  SDL_Scancode cursorKey;
};

// The keypad's 5 has no row and so gives no key.
constexpr std::array kKeypadCursorKeys = {
    KeypadKey{SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},
    KeypadKey{SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    KeypadKey{SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP},
    KeypadKey{SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    KeypadKey{SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
    KeypadKey{SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    KeypadKey{SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
    KeypadKey{SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    KeypadKey{SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT},
    KeypadKey{SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};

// The other typing keys by position, as the US layout has them.
struct TypingKey {
  SDL_Scancode scancode;
  char character;
};

constexpr std::array kPunctuationKeys = {
    TypingKey{SDL_SCANCODE_MINUS, '-'},       TypingKey{SDL_SCANCODE_EQUALS, '='},
    TypingKey{SDL_SCANCODE_LEFTBRACKET, '['}, TypingKey{SDL_SCANCODE_RIGHTBRACKET, ']'},
    TypingKey{SDL_SCANCODE_SEMICOLON, ';'},   TypingKey{SDL_SCANCODE_APOSTROPHE, '\''},
    TypingKey{SDL_SCANCODE_GRAVE, '`'},       TypingKey{SDL_SCANCODE_BACKSLASH, '\\'},
    TypingKey{SDL_SCANCODE_COMMA, ','},       TypingKey{SDL_SCANCODE_PERIOD, '.'},
    TypingKey{SDL_SCANCODE_SLASH, '/'},
};

pc::PcModifiers PcModifiersOf(const KeyModifiers& modifiers) {
  // AltGr and Num Lock are not passed on; BiosKeyFor and KeypadFor settle them.
  return {modifiers.shift, modifiers.ctrl, modifiers.alt};
}

// F11 and F12 count among the keys that type nothing even with AltGr.
std::optional<pc::Key> SpecialKeyFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  if (scancode == SDL_SCANCODE_F11) return pc::FunctionKeyCode(11, PcModifiersOf(modifiers));
  if (scancode == SDL_SCANCODE_F12) return pc::FunctionKeyCode(12, PcModifiersOf(modifiers));
  for (const auto& key : kSpecialKeys) {
    if (key.scancode == scancode) return pc::PcKeyCode(key.key, PcModifiersOf(modifiers));
  }
  return std::nullopt;
}

bool IsSpecialKey(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) return true;
  for (const auto& key : kSpecialKeys) {
    if (key.scancode == scancode) return true;
  }
  return false;
}

std::optional<pc::Key> KeypadFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  const bool movesCursor = !modifiers.numLock || modifiers.shift;
  if (!movesCursor || modifiers.alt) return std::nullopt;  // digits, or Alt's code entry
  for (const auto& key : kKeypadCursorKeys) {
    if (key.scancode == scancode) {
      // Shift has already been spent on choosing the cursor key: with Num Lock on, Shift and
      // keypad 8 give plain Up, not Shift+Up.
      KeyModifiers unshifted = modifiers;
      unshifted.shift = false;
      return SpecialKeyFor(key.cursorKey, unshifted);
    }
  }
  return std::nullopt;
}

// Ctrl+letter follows the layout's letter (Ctrl+Z is Ctrl+Z on any keyboard);
// the scan code stays the key's position.
std::optional<pc::Key> LetterFor(int index, char32_t layoutCharacter,
                                 const KeyModifiers& modifiers) {
  const auto byPosition = pc::LetterKeyCode(index, PcModifiersOf(modifiers));
  if (!byPosition || modifiers.alt) return byPosition;
  const bool layoutLetter = layoutCharacter >= U'a' && layoutCharacter <= U'z';
  // On a German layout the key at the US Y position has index 24 but types 'z', so the letter is
  // 25 and the code 26, Ctrl+Z, with the scan code of Y's place. A character outside a to z, as on
  // a Cyrillic layout, falls back to the index.
  const int letter = layoutLetter ? static_cast<int>(layoutCharacter - U'a') : index;
  return pc::Key{static_cast<std::uint8_t>(letter + 1), byPosition->scan};
}

std::optional<pc::Key> AltTypingKeyFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  if (!modifiers.alt || modifiers.ctrl) return std::nullopt;
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // SDL numbers 1 to 9 in a row with 0 after them, so 0 needs its own test. The key 3 gives '1'
    // + 2, which is '3'.
    return pc::AltTypingKeyCode(static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
  }
  if (scancode == SDL_SCANCODE_0) return pc::AltTypingKeyCode('0');
  for (const auto& key : kPunctuationKeys) {
    if (key.scancode == scancode) return pc::AltTypingKeyCode(key.character);
  }
  return std::nullopt;
}

}  // namespace

std::optional<pc::Key> BiosKeyFor(const KeyPress& press) {
  const auto scancode = static_cast<SDL_Scancode>(press.scancode);
  KeyModifiers modifiers = press.modifiers;
  if (modifiers.altGr) {
    // AltGr types the layout's characters; only the keys that type nothing remain.
    if (!IsSpecialKey(scancode)) return std::nullopt;
    // With both Alt keys down, the left one would otherwise still make this an Alt combination.
    modifiers.alt = false;
  }
  if (IsSpecialKey(scancode)) return SpecialKeyFor(scancode, modifiers);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return pc::FunctionKeyCode(scancode - SDL_SCANCODE_F1 + 1, PcModifiersOf(modifiers));
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return LetterFor(scancode - SDL_SCANCODE_A, press.layoutCharacter, modifiers);
  }
  // SDL orders these as 1 to 9, 0 and the period. The keypad's plus, minus, star and slash lie
  // outside the range and get nothing from AltTypingKeyFor.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
    return KeypadFor(scancode, modifiers);
  }
  return AltTypingKeyFor(scancode, modifiers);
}

bool TypesAKey(std::uint8_t cp437) {
  // '+' (0x2B) passes; '!' (0x21) and '{' (0x7B) do not.
  return cp437 == ' ' || cp437 == ':' || (cp437 >= '*' && cp437 <= 'z');
}

bool TogglesFullScreen(const KeyPress& press) {
  const bool enter =
      press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_KP_ENTER;
  // The right Alt counts here too, though BiosKeyFor does not treat it as Alt.
  return enter && (press.modifiers.alt || press.modifiers.altGr);
}

int ScancodeByName(std::string_view name) {
  // The copy gives SDL the terminating zero a string_view need not have; an unknown name returns
  // SDL_SCANCODE_UNKNOWN, which is 0.
  return SDL_GetScancodeFromName(std::string(name).c_str());
}

}  // namespace tivro::sdl
