#include "services/platform/pc_keyboard.h"

#include <array>
#include <cstdint>

namespace tivro::pc {
namespace {

// One code as the BIOS stores it; `present` false where the BIOS gives nothing.
struct Code {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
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

constexpr std::array<Forms, 15> kForms = {{
    {Char(27, 1), Char(27, 1), Char(27, 1), Ext(1)},         // Esc
    {Char(8, 14), Char(8, 14), Char(127, 14), Ext(14)},      // Backspace
    {Char(9, 15), Ext(15), Ext(148), Ext(165)},              // Tab
    {Char(13, 28), Char(13, 28), Char(10, 28), Ext(28)},     // Enter
    {Char(13, 28), Char(13, 28), Char(10, 28), Ext(166)},    // keypad Enter
    {Ext(82), Ext(82), Ext(146), Ext(162)},                  // Insert
    {Ext(83), Ext(83), Ext(147), Ext(163)},                  // Delete
    {Ext(71), Ext(71), Ext(119), Ext(151)},                  // Home
    {Ext(79), Ext(79), Ext(117), Ext(159)},                  // End
    {Ext(73), Ext(73), Ext(132), Ext(153)},                  // Page Up
    {Ext(81), Ext(81), Ext(118), Ext(161)},                  // Page Down
    {Ext(72), Ext(72), Ext(141), Ext(152)},                  // Up
    {Ext(80), Ext(80), Ext(145), Ext(160)},                  // Down
    {Ext(75), Ext(75), Ext(115), Ext(155)},                  // Left
    {Ext(77), Ext(77), Ext(116), Ext(157)},                  // Right
}};

// PC scan codes of the letter keys A..Z by position.
constexpr std::array<std::uint8_t, 26> kLetterScans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                       36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                       31, 20, 22, 47, 17, 45, 21, 44};

// Alt codes of the other typing keys (the enhanced keyboard's set).
struct AltKey {
  char character;
  std::uint8_t scan;
};

constexpr std::array<AltKey, 21> kAltTypingScans = {{
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124},  {'6', 125}, {'7', 126},
    {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131},  {'[', 26},  {']', 27},
    {';', 39},  {'\'', 40}, {'`', 41},  {'\\', 43}, {',', 51},   {'.', 52},  {'/', 53},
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

std::optional<Key> PcKeyCode(PcKey key, const PcModifiers& modifiers) {
  return ToKey(Pick(kForms[static_cast<std::size_t>(key)], modifiers));
}

std::optional<Key> FunctionKeyCode(int number, const PcModifiers& modifiers) {
  if (number < 1 || number > 12) return std::nullopt;
  if (number > 10) {
    const int k = number - 11;  // the enhanced keyboard's codes
    return ToKey(Pick({Ext(133 + k), Ext(135 + k), Ext(137 + k), Ext(139 + k)}, modifiers));
  }
  const int k = number - 1;
  return ToKey(Pick({Ext(59 + k), Ext(84 + k), Ext(94 + k), Ext(104 + k)}, modifiers));
}

std::optional<Key> LetterKeyCode(int index, const PcModifiers& modifiers) {
  if (index < 0 || index >= static_cast<int>(kLetterScans.size())) return std::nullopt;
  const std::uint8_t scan = kLetterScans[index];
  if (modifiers.alt) return modifiers.ctrl ? std::nullopt : ToKey(Ext(scan));
  if (modifiers.ctrl) return ToKey(Char(index + 1, scan));
  return std::nullopt;
}

std::optional<Key> AltTypingKeyCode(char character) {
  for (const auto& key : kAltTypingScans) {
    if (key.character == character) return Key{0, key.scan};
  }
  return std::nullopt;
}

}  // namespace tivro::pc
