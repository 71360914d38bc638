/*
 * Checks how a key press, given as a scan code, the layout's character and the modifiers held,
 * becomes a BIOS key, and which typed characters count as keys at all. A table of presses goes
 * through BiosKeyFor, and a second list runs single code page 437 characters through TypesAKey.
 * The two belong together: a press that types text must give nothing on the key path, or the same
 * letter would arrive twice. The full-screen chord has a test of its own.
 */
#include "hosts/sdl/sdl_keymap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/cp437.h"

namespace tivro::sdl {
namespace {

// Flags not named stay false. AltGr is a flag of its own rather than Ctrl with Alt, so kAltGr and
// kCtrlAlt are separate cases, and a letter gives no key under either.
constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kAltGr{.altGr = true};
constexpr KeyModifiers kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyModifiers kNumLock{.numLock = true};

struct Row {
  const char* position;  // SDL's name of the key position
  // What the layout puts on that position, 0 where the row has no character to give. Position "Y"
  // with U'z' is the key a German keyboard labels Z.
  char32_t layoutCharacter;
  KeyModifiers modifiers;
  // Empty when the press must give no BIOS key.
  std::optional<pc::Key> expected;
};

// Character 0 marks a key known by its scan code alone: Ext(59) is F1, Ext(84) the same key with
// Shift.
std::optional<pc::Key> Ext(int scan) {
  return pc::Key{0, static_cast<std::uint8_t>(scan)};
}
// A key with both halves: Char(26, 21) is Ctrl+Z on a German layout, 26 because z is the 26th
// letter and 21 because the key sits at the US Y.
std::optional<pc::Key> Char(int character, int scan) {
  return pc::Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}

// Makes both sides of a comparison readable in a failure. The numbers are written as digits, so
// Escape reads "27/1" instead of a raw control character, F1 reads "0/59", and an empty key reads
// "nothing".
std::string Describe(const std::optional<pc::Key>& key) {
  if (!key) return "nothing";
  return std::to_string(key->character) + "/" + std::to_string(key->scan);
}

TEST(SdlKeymap, GivesBiosCodesByKeyPosition) {
  const Row rows[] = {
      // Keys that type nothing.
      {"Return", U'\r', kPlain, Char(13, 28)},
      {"Keypad Enter", U'\r', kPlain, Char(13, 28)},
      {"Escape", U'\x1b', kPlain, Char(27, 1)},
      {"Backspace", U'\b', kPlain, Char(8, 14)},
      {"Tab", U'\t', kPlain, Char(9, 15)},
      {"Tab", U'\t', kShift, Ext(15)},
      {"F1", 0, kPlain, Ext(59)},
      {"F10", 0, kPlain, Ext(68)},
      {"F11", 0, kPlain, Ext(133)},
      {"F12", 0, kPlain, Ext(134)},
      {"F1", 0, kShift, Ext(84)},
      {"F2", 0, kCtrl, Ext(95)},
      {"F3", 0, kAlt, Ext(106)},
      {"Up", 0, kPlain, Ext(72)},
      {"Down", 0, kPlain, Ext(80)},
      {"Left", 0, kPlain, Ext(75)},
      {"Right", 0, kPlain, Ext(77)},
      {"Home", 0, kPlain, Ext(71)},
      {"End", 0, kPlain, Ext(79)},
      {"PageUp", 0, kPlain, Ext(73)},
      {"PageDown", 0, kPlain, Ext(81)},
      {"Insert", 0, kPlain, Ext(82)},
      {"Delete", 0, kPlain, Ext(83)},
      {"Left", 0, kCtrl, Ext(115)},
      {"Up", 0, kAltGr, Ext(72)},
      // The keypad moves the cursor without Num Lock and types digits with it.
      {"Keypad 8", 0, kPlain, Ext(72)},
      {"Keypad 0", 0, kPlain, Ext(82)},
      {"Keypad .", 0, kPlain, Ext(83)},
      {"Keypad 8", U'8', kNumLock, std::nullopt},
      {"Keypad 5", 0, kPlain, std::nullopt},
      // Alt+letter by US position: a German layout's Z (US Y) and Y (US Z) both work.
      {"Q", U'q', kAlt, Ext(16)},
      {"L", U'l', kAlt, Ext(38)},
      {"Y", U'z', kAlt, Ext(21)},
      {"Z", U'y', kAlt, Ext(44)},
      {"M", U'm', kAlt, Ext(50)},
      {"1", U'1', kAlt, Ext(120)},
      {"0", U'0', kAlt, Ext(129)},
      {";", U'\xf6', kAlt, Ext(39)},
      // Ctrl+letter follows the layout's letter, keeping the key's scan code.
      {"A", U'a', kCtrl, Char(1, 30)},
      {"Z", U'z', kCtrl, Char(26, 44)},
      {"Y", U'z', kCtrl, Char(26, 21)},
      // Typed text comes through text input, so these give no key of their own.
      {"A", U'a', kPlain, std::nullopt},
      {"A", U'a', kShift, std::nullopt},
      {"Space", U' ', kPlain, std::nullopt},
      {"1", U'1', kPlain, std::nullopt},
      {";", U'\xf6', kPlain, std::nullopt},
      {"Q", U'q', kAltGr, std::nullopt},
      {"L", U'l', kCtrlAlt, std::nullopt},
  };
  for (const Row& row : rows) {
    const int scancode = ScancodeByName(row.position);
    // 0 is SDL's unknown scan code. A misspelt name has to stop the test here, since a row that
    // expects nothing could otherwise pass without testing its key.
    ASSERT_NE(scancode, 0) << row.position;
    const auto key = BiosKeyFor({scancode, row.layoutCharacter, row.modifiers});
    EXPECT_EQ(Describe(key), Describe(row.expected))
        << row.position << " alt=" << row.modifiers.alt << " ctrl=" << row.modifiers.ctrl
        << " shift=" << row.modifiers.shift << " altGr=" << row.modifiers.altGr;
  }
}

// Typed text becomes a key only as a character the field editor takes: a
// German AltGr chord's "←" (code page 437's 0x1B) is no ESC.
TEST(SdlKeymap, TextTypesOnlyWhatTheEditorTakes) {
  // Being printable ASCII is not enough: the braces, the tilde and the bar are refused, while the
  // square brackets and the backslash are taken.
  for (const auto& [utf8, types] : std::vector<std::pair<std::string, bool>>{{"a", true},
                                                                             {"Z", true},
                                                                             {"@", true},
                                                                             {"\\", true},
                                                                             {"[", true},
                                                                             {"]", true},
                                                                             {"?", true},
                                                                             {" ", true},
                                                                             {":", true},
                                                                             {"{", false},
                                                                             {"}", false},
                                                                             {"~", false},
                                                                             {"|", false},
                                                                             {"←", false},
                                                                             {"→", false},
                                                                             {"↓", false},
                                                                             {"↑", false},
                                                                             {"♪", false},
                                                                             {"ä", false}}) {
    const auto cp437 = Utf8ToCp437(utf8);
    // Each entry must convert to exactly one byte before front() is read; "←" is three bytes in
    // UTF-8 but one here. The cast below keeps bytes from 0x80 up, such as that of "ä", from
    // turning negative where char is signed.
    ASSERT_TRUE(cp437 && cp437->size() == 1) << utf8;
    EXPECT_EQ(TypesAKey(static_cast<std::uint8_t>(cp437->front())), types) << utf8;
  }
}

// Either Enter key works with either Alt key, but both halves are needed: Enter alone and Alt with
// another key leave the window as it is.
TEST(SdlKeymap, AltEnterTogglesFullScreen) {
  EXPECT_TRUE(TogglesFullScreen({ScancodeByName("Return"), U'\r', kAlt}));
  EXPECT_TRUE(TogglesFullScreen({ScancodeByName("Keypad Enter"), U'\r', kAltGr}));
  EXPECT_FALSE(TogglesFullScreen({ScancodeByName("Return"), U'\r', kPlain}));
  EXPECT_FALSE(TogglesFullScreen({ScancodeByName("L"), U'l', kAlt}));
}

}  // namespace
}  // namespace tivro::sdl
