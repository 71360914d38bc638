/*
 * Turns a named key and its modifiers into the character and scan code the BIOS would store. Named
 * keys and function keys set out a plain, Shift, Ctrl and Alt form, and one shared rule picks
 * among them; letters and the Alt typing keys work out their codes directly. An empty result means
 * that the combination stores nothing.
 */
#include "pc/pc_keyboard.h"

#include <array>
#include <cstdint>

#include "pc/scan_codes.h"

namespace tivro::pc {
namespace {

// One code as the BIOS stores it; `present` false where the BIOS gives nothing.
struct Code {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  // A flag of its own is needed because character 0 already marks an extended key.
  bool present = false;
};

constexpr Code Char(int character, int scan) {
  return {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan), true};
}
constexpr Code Ext(int scan) {
  return Char(0, scan);
}
constexpr Code kNothing{};

// A key in its plain, Shift, Ctrl and Alt forms, in PcKey order.
struct Forms {
  Code plain, shift, ctrl, alt;
};

// Indexed by the value of PcKey, so a key added or moved there must be added or moved here too.
// The two Enter rows differ only in their Alt form.
constexpr std::array<Forms, 15> kForms = {{
    {Char(27, scan::kEsc), Char(27, scan::kEsc), Char(27, scan::kEsc), Ext(scan::kEsc)},
    {Char(8, scan::kBackspace), Char(8, scan::kBackspace), Char(127, scan::kBackspace),
     Ext(scan::kBackspace)},
    {Char(9, scan::kTab), Ext(scan::kTab), Ext(148), Ext(165)},
    {Char(13, scan::kEnter), Char(13, scan::kEnter), Char(10, scan::kEnter), Ext(scan::kEnter)},
    {Char(13, scan::kEnter), Char(13, scan::kEnter), Char(10, scan::kEnter), Ext(166)},
    {Ext(scan::kInsert), Ext(scan::kInsert), Ext(146), Ext(162)},
    {Ext(scan::kDelete), Ext(scan::kDelete), Ext(147), Ext(163)},
    {Ext(scan::kHome), Ext(scan::kHome), Ext(119), Ext(151)},
    {Ext(scan::kEnd), Ext(scan::kEnd), Ext(117), Ext(159)},
    {Ext(scan::kPgUp), Ext(scan::kPgUp), Ext(132), Ext(153)},
    {Ext(scan::kPgDn), Ext(scan::kPgDn), Ext(118), Ext(161)},
    {Ext(scan::kUp), Ext(scan::kUp), Ext(141), Ext(152)},
    {Ext(scan::kDown), Ext(scan::kDown), Ext(145), Ext(160)},
    {Ext(scan::kLeft), Ext(scan::kLeft), Ext(115), Ext(155)},
    {Ext(scan::kRight), Ext(scan::kRight), Ext(116), Ext(157)},
}};

// Alt codes of the other typing keys (the enhanced keyboard's set).
struct AltKey {
  char character;
  std::uint8_t scan;
};

constexpr std::array<AltKey, 21> kAltTypingScans = {{
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126},
    {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'[', 26},  {']', 27},
    {';', 39},  {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51},  {'.', 52},  {'/', 53},
}};

std::optional<Key> ToKey(Code code) {
  if (!code.present) return std::nullopt;
  return Key{code.character, code.scan};
}

// Ctrl+Alt gives nothing; Alt wins over Ctrl, Ctrl over Shift.
Code Pick(const Forms& forms, const PcModifiers& modifiers) {
  if (modifiers.alt) return modifiers.ctrl ? kNothing : forms.alt;
  if (modifiers.ctrl) return forms.ctrl;
  if (modifiers.shift) return forms.shift;
  return forms.plain;
}

}  // namespace

// The key is not range-checked: it must be one of the enumerators.
std::optional<Key> PcKeyCode(PcKey key, const PcModifiers& modifiers) {
  return ToKey(Pick(kForms[static_cast<std::size_t>(key)], modifiers));
}

std::optional<Key> FunctionKeyCode(int number, const PcModifiers& modifiers) {
  if (number < 1 || number > 12) return std::nullopt;
  if (number > 10) {
    const int k = number - 11;  // the enhanced keyboard's codes
    // For F12 k is 1, so Shift gives 136, Ctrl 138 and Alt 140.
    return ToKey(Pick({Ext(scan::kF11 + k), Ext(135 + k), Ext(137 + k), Ext(139 + k)}, modifiers));
  }
  const int k = number - 1;
  // Each form is a run of ten codes in a row. For F3 k is 2, so Shift gives 86, Ctrl 96 and Alt
  // 106.
  return ToKey(Pick({Ext(scan::kF1 + k), Ext(84 + k), Ext(94 + k), Ext(104 + k)}, modifiers));
}

std::optional<Key> LetterKeyCode(int index, const PcModifiers& modifiers) {
  if (index < 0 || index >= static_cast<int>(scan::kLetters.size())) return std::nullopt;
  const std::uint8_t scan = scan::kLetters[index];
  if (modifiers.alt) return modifiers.ctrl ? std::nullopt : ToKey(Ext(scan));
  // Control characters count from 1: Ctrl+C has index 2 and stores character 3 with the letter's
  // scan code. Shift makes no difference here or with Alt.
  if (modifiers.ctrl) return ToKey(Char(index + 1, scan));
  return std::nullopt;
}

// Only the characters in the table match, so '1' gives scan code 120 with character 0, while '!'
// or a letter gives nothing.
std::optional<Key> AltTypingKeyCode(char character) {
  for (const auto& key : kAltTypingScans) {
    if (key.character == character) return Key{0, key.scan};
  }
  return std::nullopt;
}

}  // namespace tivro::pc
