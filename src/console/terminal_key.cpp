/*
 * Translates BIOS keys, a scan code with a character, into terminal keys with a name or character
 * and modifiers. TerminalKeyOf splits them: extended keys are looked up by scan code, first as Alt
 * with a letter or digit, then as Shift+Tab, function keys and cursor keys; the others are judged
 * by their character alone. An extended code that no lookup knows gives an empty result.
 */
#include "console/terminal_key.h"

#include <algorithm>
#include <string_view>

#include "base/cp437.h"
#include "pc/scan_codes.h"

namespace tivro::console {
namespace {

using Name = TerminalKey::Name;

TerminalKey Named(Name name) {
  TerminalKey key;
  key.name = name;
  return key;
}

TerminalKey Character(char32_t character) {
  TerminalKey key;
  key.character = character;
  return key;
}

TerminalKey Function(int number) {
  TerminalKey key = Named(Name::kFunction);
  key.function = number;
  return key;
}

// The letter on a key by its scan code; the digits by their Alt scan codes.
std::optional<char> LetterAtScanCode(std::uint8_t code) {
  // The table is in alphabetical order, so the position found is the letter's distance from 'a':
  // the third entry gives 'c'.
  const auto letter = std::find(pc::scan::kLetters.begin(), pc::scan::kLetters.end(), code);
  if (letter != pc::scan::kLetters.end()) {
    return static_cast<char>('a' + (letter - pc::scan::kLetters.begin()));
  }
  constexpr std::string_view kDigits = "1234567890";  // Alt: 0x78..0x81
  // The zero comes last, as on the keyboard: 0x78 gives '1', and 0x81 is index 9 and gives '0'.
  if (code >= 0x78 && code < 0x78 + kDigits.size()) return kDigits[code - 0x78];
  return std::nullopt;
}

std::optional<TerminalKey> FunctionKey(std::uint8_t code) {
  // F1..F10 plain, with Shift, Ctrl and Alt; F11 and F12 plain.
  if (code >= pc::scan::kF1 && code < pc::scan::kF1 + 10) return Function(code - pc::scan::kF1 + 1);
  // The subtraction yields 12 for F12 only as long as the two scan codes are adjacent.
  if (code == pc::scan::kF11 || code == pc::scan::kF12) return Function(code - pc::scan::kF11 + 11);
  // Three runs of ten codes, for Shift, Ctrl and Alt in that order. For example 0x5F is 11 past
  // 0x54: group 1 and number 2, so Ctrl+F2.
  if (code >= 0x54 && code <= 0x71) {
    TerminalKey key = Function((code - 0x54) % 10 + 1);
    const int group = (code - 0x54) / 10;
    key.shift = group == 0;
    key.ctrl = group == 1;
    key.alt = group == 2;
    return key;
  }
  return std::nullopt;
}

std::optional<TerminalKey> CursorKey(std::uint8_t code) {
  struct Entry {
    std::uint8_t scan;
    Name name;
    bool ctrl;
  };
  constexpr Entry kCursorKeys[] = {
      {pc::scan::kUp, Name::kUp, false},
      {pc::scan::kDown, Name::kDown, false},
      {pc::scan::kLeft, Name::kLeft, false},
      {pc::scan::kRight, Name::kRight, false},
      {pc::scan::kHome, Name::kHome, false},
      {pc::scan::kEnd, Name::kEnd, false},
      {pc::scan::kPgUp, Name::kPageUp, false},
      {pc::scan::kPgDn, Name::kPageDown, false},
      {pc::scan::kInsert, Name::kInsert, false},
      {pc::scan::kDelete, Name::kDelete, false},
      // Ctrl with the cursor keys.
      {0x73, Name::kLeft, true},
      {0x74, Name::kRight, true},
      {0x77, Name::kHome, true},
      {0x75, Name::kEnd, true},
      {0x84, Name::kPageUp, true},
      {0x76, Name::kPageDown, true},
      {0x8D, Name::kUp, true},
      {0x91, Name::kDown, true},
  };
  // The scan code alone decides Ctrl here: the keys have separate codes with and without it, so
  // each combination needs its own row.
  for (const Entry& entry : kCursorKeys) {
    if (entry.scan != code) continue;
    TerminalKey key = Named(entry.name);
    key.ctrl = entry.ctrl;
    return key;
  }
  return std::nullopt;
}

std::optional<TerminalKey> ExtendedKey(std::uint8_t code) {
  if (const auto letter = LetterAtScanCode(code)) {
    TerminalKey key = Character(static_cast<char32_t>(*letter));
    key.alt = true;
    return key;
  }
  if (code == pc::scan::kTab) {  // Shift+Tab
    TerminalKey key = Named(Name::kTab);
    key.shift = true;
    return key;
  }
  if (const auto key = FunctionKey(code)) return key;
  return CursorKey(code);
}

}  // namespace

std::optional<TerminalKey> TerminalKeyOf(pc::Key key) {
  if (key.Extended()) return ExtendedKey(key.scan);
  switch (key.character) {
    case '\r':
      return Named(Name::kEnter);
    case 0x1B:
      return Named(Name::kEscape);
    case 0x08:
      return Named(Name::kBackspace);
    case '\t':
      return Named(Name::kTab);
    default:
      break;
  }
  if (key.character >= 1 && key.character <= 26) {
    // Code 1 is Ctrl+A and 26 is Ctrl+Z; code 3 gives 'a' + 2, that is 'c' with ctrl set.
    TerminalKey ctrl = Character(static_cast<char32_t>('a' + key.character - 1));
    ctrl.ctrl = true;
    return ctrl;
  }
  // TerminalKey carries Unicode, so the code page byte is converted here.
  return Character(Cp437ToUnicode(key.character));
}

}  // namespace tivro::console
