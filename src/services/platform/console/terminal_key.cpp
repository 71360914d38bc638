/*
 * Turns a PC key, either a character code or an extended scan code, into a TerminalKey that holds
 * a name, a function number or a character, plus modifier flags. TerminalKeyOf separates the two
 * kinds: extended keys go to ExtendedKey, which tries the letters and digits, Shift+Tab, the
 * function keys and the cursor keys in turn, while the others are decided by their character. No
 * state is kept between calls, and an extended scan code that no table knows gives nothing.
 */
#include "services/platform/console/terminal_key.h"

#include <string_view>

#include "services/cp437.h"

namespace tivro::pc {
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

// The letters and digits in the order of their scan codes on a PC keyboard.
std::optional<char> LetterAtScanCode(std::uint8_t scan) {
  constexpr std::string_view kTopRow = "qwertyuiop";    // 0x10..0x19
  constexpr std::string_view kMiddleRow = "asdfghjkl";  // 0x1E..0x26
  constexpr std::string_view kBottomRow = "zxcvbnm";    // 0x2C..0x32
  constexpr std::string_view kDigits = "1234567890";    // Alt: 0x78..0x81
  // The lower bound is tested before the subtraction, so the index never goes negative: in the
  // middle row 0x1F gives index 1, 's'.
  if (scan >= 0x10 && scan < 0x10 + kTopRow.size()) return kTopRow[scan - 0x10];
  if (scan >= 0x1E && scan < 0x1E + kMiddleRow.size()) return kMiddleRow[scan - 0x1E];
  if (scan >= 0x2C && scan < 0x2C + kBottomRow.size()) return kBottomRow[scan - 0x2C];
  if (scan >= 0x78 && scan < 0x78 + kDigits.size()) return kDigits[scan - 0x78];
  return std::nullopt;
}

std::optional<TerminalKey> FunctionKey(std::uint8_t scan) {
  // F1..F10 plain, with Shift, Ctrl and Alt; F11 and F12 plain.
  if (scan >= 0x3B && scan <= 0x44) return Function(scan - 0x3B + 1);
  if (scan == 0x85 || scan == 0x86) return Function(scan - 0x85 + 11);
  // Thirty codes in three runs of ten: 0x5F lies 11 past the start, so remainder 1 makes it F2 and
  // group 1 makes it Ctrl.
  if (scan >= 0x54 && scan <= 0x71) {
    TerminalKey key = Function((scan - 0x54) % 10 + 1);
    const int group = (scan - 0x54) / 10;
    key.shift = group == 0;
    key.ctrl = group == 1;
    key.alt = group == 2;
    return key;
  }
  return std::nullopt;
}

std::optional<TerminalKey> CursorKey(std::uint8_t scan) {
  struct Entry {
    std::uint8_t scan;
    Name name;
    bool ctrl;
  };
  constexpr Entry kCursorKeys[] = {
      {0x48, Name::kUp, false},      {0x50, Name::kDown, false},     {0x4B, Name::kLeft, false},
      {0x4D, Name::kRight, false},   {0x47, Name::kHome, false},     {0x4F, Name::kEnd, false},
      {0x49, Name::kPageUp, false},  {0x51, Name::kPageDown, false}, {0x52, Name::kInsert, false},
      {0x53, Name::kDelete, false},  {0x73, Name::kLeft, true},      {0x74, Name::kRight, true},
      {0x77, Name::kHome, true},     {0x75, Name::kEnd, true},       {0x84, Name::kPageUp, true},
      {0x76, Name::kPageDown, true}, {0x8D, Name::kUp, true},        {0x91, Name::kDown, true},
  };
  for (const Entry& entry : kCursorKeys) {
    if (entry.scan != scan) continue;
    TerminalKey key = Named(entry.name);
    key.ctrl = entry.ctrl;
    return key;
  }
  return std::nullopt;
}

// The ranges tried here do not overlap, so their order does not affect the result; a new code must
// keep it so.
std::optional<TerminalKey> ExtendedKey(std::uint8_t scan) {
  if (const auto letter = LetterAtScanCode(scan)) {
    TerminalKey key = Character(static_cast<char32_t>(*letter));
    key.alt = true;
    return key;
  }
  if (scan == 0x0F) {  // Shift+Tab
    TerminalKey key = Named(Name::kTab);
    key.shift = true;
    return key;
  }
  if (const auto key = FunctionKey(scan)) return key;
  return CursorKey(scan);
}

}  // namespace

std::optional<TerminalKey> TerminalKeyOf(Key key) {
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
    // Code 3 becomes 'c' with ctrl set.
    TerminalKey ctrl = Character(static_cast<char32_t>('a' + key.character - 1));
    ctrl.ctrl = true;
    return ctrl;
  }
  return Character(Cp437ToUnicode(key.character));
}

}  // namespace tivro::pc
