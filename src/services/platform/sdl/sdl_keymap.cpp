/*
 * Turns a key press, given as an SDL scancode with its modifiers and the layout's character, into
 * the character and scan code pair that a PC BIOS would store. BiosKeyFor sorts the press by kind
 * of key and hands it to one helper per kind, which reads constant tables or computes the code
 * from the key's offset in a run of scancodes. An empty result means that the press gives no key
 * code here, as with plain letters, which are left to arrive as typed text. Nothing is kept
 * between calls, so the answer depends on the press alone.
 */
#include "services/platform/sdl/sdl_keymap.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <string>

#include "services/platform/scan_codes.h"

namespace tivro::pc {
namespace {

// One code as the BIOS stores it; `present` false where the BIOS gives nothing.
struct Code {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  // Needed because a character of 0 is a real value here: extended keys carry it, so it cannot
  // also mean that there is no code.
  bool present = false;
};

// Takes ints so that table entries and computed sums need no casts; values must fit in 8 bits,
// since higher bits are cut off.
constexpr Code Char(int character, int scan) {
  return {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan), true};
}
// An extended code: character 0 tells the reader to look at the scan code instead.
constexpr Code Ext(int scan) {
  return Char(0, scan);
}
constexpr Code kNothing{};

// A key that types nothing, in its plain, Shift, Ctrl and Alt forms.
struct SpecialKey {
  SDL_Scancode scancode;
  Code plain, shift, ctrl, alt;
};

constexpr std::array kSpecialKeys = {
    SpecialKey{SDL_SCANCODE_ESCAPE, Char(27, scan::kEsc), Char(27, scan::kEsc),
               Char(27, scan::kEsc), Ext(scan::kEsc)},
    SpecialKey{SDL_SCANCODE_BACKSPACE, Char(8, scan::kBackspace), Char(8, scan::kBackspace),
               Char(127, scan::kBackspace), Ext(scan::kBackspace)},
    SpecialKey{SDL_SCANCODE_TAB, Char(9, scan::kTab), Ext(scan::kTab), Ext(148), Ext(165)},
    SpecialKey{SDL_SCANCODE_RETURN, Char(13, scan::kEnter), Char(13, scan::kEnter),
               Char(10, scan::kEnter), Ext(scan::kEnter)},
    SpecialKey{SDL_SCANCODE_KP_ENTER, Char(13, scan::kEnter), Char(13, scan::kEnter),
               Char(10, scan::kEnter), Ext(166)},
    SpecialKey{SDL_SCANCODE_F11, Ext(scan::kF11), Ext(135), Ext(137), Ext(139)},
    SpecialKey{SDL_SCANCODE_F12, Ext(scan::kF12), Ext(136), Ext(138), Ext(140)},
    SpecialKey{SDL_SCANCODE_INSERT, Ext(scan::kInsert), Ext(scan::kInsert), Ext(146), Ext(162)},
    SpecialKey{SDL_SCANCODE_DELETE, Ext(scan::kDelete), Ext(scan::kDelete), Ext(147), Ext(163)},
    SpecialKey{SDL_SCANCODE_HOME, Ext(scan::kHome), Ext(scan::kHome), Ext(119), Ext(151)},
    SpecialKey{SDL_SCANCODE_END, Ext(scan::kEnd), Ext(scan::kEnd), Ext(117), Ext(159)},
    SpecialKey{SDL_SCANCODE_PAGEUP, Ext(scan::kPgUp), Ext(scan::kPgUp), Ext(132), Ext(153)},
    SpecialKey{SDL_SCANCODE_PAGEDOWN, Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(118), Ext(161)},
    SpecialKey{SDL_SCANCODE_UP, Ext(scan::kUp), Ext(scan::kUp), Ext(141), Ext(152)},
    SpecialKey{SDL_SCANCODE_DOWN, Ext(scan::kDown), Ext(scan::kDown), Ext(145), Ext(160)},
    SpecialKey{SDL_SCANCODE_LEFT, Ext(scan::kLeft), Ext(scan::kLeft), Ext(115), Ext(155)},
    SpecialKey{SDL_SCANCODE_RIGHT, Ext(scan::kRight), Ext(scan::kRight), Ext(116), Ext(157)},
};

// The keypad's digits move the cursor while Num Lock is off (or Shift is held).
struct KeypadKey {
  SDL_Scancode scancode;
  // Looked up in kSpecialKeys in turn, so each value here must have an entry there or the keypad
  // key gives nothing.
  SDL_Scancode cursorKey;
};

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

// Alt codes of the other typing keys by position (the enhanced keyboard's set).
struct AltKey {
  SDL_Scancode scancode;
  std::uint8_t scan;
};

constexpr std::array kPunctuationAltScans = {
    AltKey{SDL_SCANCODE_MINUS, 130},      AltKey{SDL_SCANCODE_EQUALS, 131},
    AltKey{SDL_SCANCODE_LEFTBRACKET, 26}, AltKey{SDL_SCANCODE_RIGHTBRACKET, 27},
    AltKey{SDL_SCANCODE_SEMICOLON, 39},   AltKey{SDL_SCANCODE_APOSTROPHE, 40},
    AltKey{SDL_SCANCODE_GRAVE, 41},       AltKey{SDL_SCANCODE_BACKSLASH, 43},
    AltKey{SDL_SCANCODE_COMMA, 51},       AltKey{SDL_SCANCODE_PERIOD, 52},
    AltKey{SDL_SCANCODE_SLASH, 53},
};

std::optional<Key> ToKey(Code code) {
  if (!code.present) return std::nullopt;
  return Key{code.character, code.scan};
}

// Alt is tested first, then Ctrl, then Shift, so with several held the earlier one decides:
// Ctrl+Shift+Home gives the Ctrl form, 119. Ctrl and Alt together give nothing.
Code Pick(const SpecialKey& key, const KeyModifiers& modifiers) {
  if (modifiers.alt) return modifiers.ctrl ? kNothing : key.alt;
  if (modifiers.ctrl) return key.ctrl;
  if (modifiers.shift) return key.shift;
  return key.plain;
}

std::optional<Key> SpecialKeyFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  for (const auto& key : kSpecialKeys) {
    if (key.scancode == scancode) return ToKey(Pick(key, modifiers));
  }
  return std::nullopt;
}

// Separates a key that is not in the table from one whose modifiers yield no code; SpecialKeyFor
// returns empty for both.
bool IsSpecialKey(SDL_Scancode scancode) {
  for (const auto& key : kSpecialKeys) {
    if (key.scancode == scancode) return true;
  }
  return false;
}

// The index runs from 0 for F1 to 9 for F10, and each modifier has its own run of ten codes:
// Shift+F1 is 84, Ctrl+F1 is 94, Alt+F1 is 104 and Alt+F10 is 113. F11 and F12 lie outside these
// runs and come from kSpecialKeys.
std::optional<Key> FunctionKeyFor(int index, const KeyModifiers& modifiers) {
  if (modifiers.alt) return modifiers.ctrl ? std::nullopt : ToKey(Ext(104 + index));
  if (modifiers.ctrl) return ToKey(Ext(94 + index));
  if (modifiers.shift) return ToKey(Ext(84 + index));
  return ToKey(Ext(scan::kF1 + index));
}

std::optional<Key> KeypadFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  const bool movesCursor = !modifiers.numLock || modifiers.shift;
  if (!movesCursor || modifiers.alt) return std::nullopt;  // digits, or Alt's code entry
  for (const auto& key : kKeypadCursorKeys) {
    if (key.scancode == scancode) {
      // Shift has already done its work in choosing the cursor meaning, so it is cleared and the
      // lookup uses the plain or Ctrl form. Keypad 7 with Ctrl and Num Lock off thus becomes
      // Ctrl+Home, 119.
      KeyModifiers unshifted = modifiers;
      unshifted.shift = false;
      return SpecialKeyFor(key.cursorKey, unshifted);
    }
  }
  // Keypad 5 ends here: it lies within the caller's range but has no cursor key.
  return std::nullopt;
}

// Ctrl+letter follows the layout's letter (Ctrl+Z is Ctrl+Z on any keyboard);
// the scan code stays the key's position.
std::optional<Key> LetterFor(int index, char32_t layoutCharacter, const KeyModifiers& modifiers) {
  // The index must be 0 to 25, counted from SDL's A position; it is not checked here.
  const std::uint8_t position = scan::kLetters[index];
  if (modifiers.alt) return modifiers.ctrl ? std::nullopt : ToKey(Ext(position));
  if (!modifiers.ctrl) return std::nullopt;  // typed text
  const bool layoutLetter = layoutCharacter >= U'a' && layoutCharacter <= U'z';
  // On a layout with Z at the US Y position, the index is 24 but the layout's letter gives 25, so
  // Ctrl yields character 26 with the scan code of the Y position. A layout character outside a to
  // z, such as a Cyrillic one, falls back to the position's letter.
  const int letter = layoutLetter ? static_cast<int>(layoutCharacter - U'a') : index;
  return ToKey(Char(letter + 1, position));
}

std::optional<Key> AltTypingKeyFor(SDL_Scancode scancode, const KeyModifiers& modifiers) {
  if (!modifiers.alt || modifiers.ctrl) return std::nullopt;
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL numbers the digit row 1 to 9 and then 0, so Alt+1 gives 120 and Alt+0 gives 129; minus
    // and equals carry on with 130 and 131 in the table.
    return ToKey(Ext(120 + (scancode - SDL_SCANCODE_1)));
  }
  for (const auto& key : kPunctuationAltScans) {
    if (key.scancode == scancode) return ToKey(Ext(key.scan));
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> BiosKeyFor(const KeyPress& press) {
  const auto scancode = static_cast<SDL_Scancode>(press.scancode);
  KeyModifiers modifiers = press.modifiers;
  if (modifiers.altGr) {
    // AltGr types the layout's characters; only the keys that type nothing remain.
    if (!IsSpecialKey(scancode)) return std::nullopt;
    // Without this, AltGr reported together with Alt would pick the Alt form; cleared, the key
    // gives its plain, Shift or Ctrl form.
    modifiers.alt = false;
  }
  if (IsSpecialKey(scancode)) return SpecialKeyFor(scancode, modifiers);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return FunctionKeyFor(scancode - SDL_SCANCODE_F1, modifiers);
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return LetterFor(scancode - SDL_SCANCODE_A, press.layoutCharacter, modifiers);
  }
  // Relies on SDL's order of keypad 1 to 9, 0 and period, which are consecutive. Keypad Enter
  // comes before them and was already handled as a special key.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD) {
    return KeypadFor(scancode, modifiers);
  }
  return AltTypingKeyFor(scancode, modifiers);
}

// Accepts either Enter key with either Alt key. BiosKeyFor also has a code for Alt+Enter, so a
// caller that wants the toggle must ask here first.
bool TogglesFullScreen(const KeyPress& press) {
  const bool enter =
      press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (press.modifiers.alt || press.modifiers.altGr);
}

int ScancodeByName(std::string_view name) {
  // The copy supplies the terminating zero that a string_view does not promise. SDL answers an
  // unknown name with SDL_SCANCODE_UNKNOWN, which is 0.
  return SDL_GetScancodeFromName(std::string(name).c_str());
}

}  // namespace tivro::pc
