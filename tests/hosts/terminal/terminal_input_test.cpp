// What the terminal sends, as the PC keyboard and the mouse driver take it.
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivro::terminal {
namespace {

std::vector<TerminalEvent> Decoded(const std::string& term, const std::string& bytes) {
  TerminalInput input(term, true);
  input.Push(bytes);
  std::vector<TerminalEvent> events;
  while (auto event = input.Next()) events.push_back(*event);
  while (input.Incomplete()) {
    if (auto event = input.Next(true)) events.push_back(*event);
  }
  return events;
}

pc::Key Ext(int scan) {
  return pc::Key{0, static_cast<std::uint8_t>(scan)};
}
pc::Key Char(int character, int scan = 0) {
  return pc::Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}

TEST(TerminalInput, KeysAsThePcKeyboardGivesThem) {
  struct Case {
    const char* term;
    const char* bytes;
    pc::Key key;
  };
  const std::vector<Case> cases = {
      // Function keys as xterm and tmux send them, with their modifiers.
      {"xterm-256color", "\x1bOP", Ext(59)},
      {"tmux-256color", "\x1bOP", Ext(59)},
      {"xterm-256color", "\x1b[15~", Ext(63)},
      {"xterm-256color", "\x1b[21~", Ext(68)},
      {"xterm-256color", "\x1b[23~", Ext(133)},
      {"xterm-256color", "\x1b[24~", Ext(134)},
      {"xterm-256color", "\x1b[1;2P", Ext(84)},
      {"xterm-256color", "\x1b[15;5~", Ext(98)},
      {"xterm-256color", "\x1b[1;3Q", Ext(105)},
      {"xterm-256color", "\x1b[24;2~", Ext(136)},
      // rxvt and the Linux console: F1 differently, Shift+F3 as F13.
      {"rxvt-unicode", "\x1b[11~", Ext(59)},
      {"rxvt-unicode", "\x1b[25~", Ext(86)},
      {"linux", "\x1b[[A", Ext(59)},
      {"linux", "\x1b[[E", Ext(63)},
      {"linux", "\x1b[25~", Ext(86)},
      // Alt as an ESC prefix and as the eighth bit.
      {"xterm-256color", "\x1bl", Ext(38)},
      {"xterm-256color", "\xec", Ext(38)},
      {"xterm-256color", "\x1by", Ext(21)},
      {"xterm-256color", "\x1bz", Ext(44)},
      {"xterm-256color", "\x1bZ", Ext(44)},
      {"xterm-256color",
       "\x1b"
       "1",
       Ext(120)},
      // Arrows and editing keys, in both cursor-key modes.
      {"xterm-256color", "\x1b[A", Ext(72)},
      {"xterm-256color", "\x1bOB", Ext(80)},
      {"xterm-256color", "\x1b[1;5D", Ext(115)},
      {"xterm-256color", "\x1b[H", Ext(71)},
      {"xterm-256color", "\x1b[F", Ext(79)},
      {"linux", "\x1b[1~", Ext(71)},
      {"xterm-256color", "\x1b[2~", Ext(82)},
      {"xterm-256color", "\x1b[3~", Ext(83)},
      {"xterm-256color", "\x1b[6~", Ext(81)},
      // Backspace both ways, Enter, Tab, text.
      {"xterm-256color", "\x7f", Char(8, 14)},
      {"xterm-256color", "\x08", Char(8, 14)},
      {"xterm-256color", "\r", Char(13, 28)},
      {"xterm-256color", "\t", Char(9, 15)},
      {"xterm-256color", "\x1b[Z", Ext(15)},
      {"xterm-256color", "S", Char('S')},
      {"xterm-256color", " ", Char(' ')},
      {"xterm-256color", "\xc3\xbc", Char(0x81)},
      {"xterm-256color", "\x01", Char(1, 30)},
  };
  for (const auto& c : cases) {
    const auto events = Decoded(c.term, c.bytes);
    ASSERT_EQ(events.size(), 1u) << c.term << " " << testing::PrintToString(std::string(c.bytes));
    const auto* key = std::get_if<pc::Key>(&events[0]);
    ASSERT_NE(key, nullptr) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(key->character, c.key.character) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(key->scan, c.key.scan) << testing::PrintToString(std::string(c.bytes));
  }
}

// An ESC alone may begin a sequence; once the wait is over it is the Esc key.
TEST(TerminalInput, LoneEscapeAfterTheWait) {
  TerminalInput input("xterm-256color", true);
  input.Push("\x1b");
  EXPECT_FALSE(input.Next());
  EXPECT_TRUE(input.Incomplete());
  EXPECT_GT(input.WaitMilliseconds(), 0);
  const auto event = input.Next(true);
  ASSERT_TRUE(event);
  ASSERT_TRUE(std::holds_alternative<pc::Key>(*event));
  EXPECT_EQ(std::get<pc::Key>(*event).character, 27);
  EXPECT_EQ(std::get<pc::Key>(*event).scan, 1);
}

// A UTF-8 character cut between two reads is one character, not meta bytes.
TEST(TerminalInput, CharacterCutBetweenReads) {
  TerminalInput input("xterm-256color", true);
  input.Push("\xc3");
  EXPECT_FALSE(input.Next());
  input.Push("\xb6");
  const auto event = input.Next();
  ASSERT_TRUE(event);
  EXPECT_EQ(std::get<pc::Key>(*event).character, 0x94);  // ö
}

TEST(TerminalInput, SgrMouseReports) {
  const auto events = Decoded(
      "xterm-256color", "\x1b[<0;20;15M\x1b[<0;21;15M\x1b[<32;22;16M\x1b[<0;22;16m\x1b[<2;1;1M");
  ASSERT_EQ(events.size(), 5u);
  const auto& press = std::get<MouseReport>(events[0]);
  EXPECT_EQ(press.kind, MouseReport::Kind::kPress);
  EXPECT_EQ(press.button, 1);
  EXPECT_EQ(press.column, 20);
  EXPECT_EQ(press.line, 15);
  EXPECT_EQ(std::get<MouseReport>(events[2]).kind, MouseReport::Kind::kDrag);
  const auto& release = std::get<MouseReport>(events[3]);
  EXPECT_EQ(release.kind, MouseReport::Kind::kRelease);
  EXPECT_EQ(release.column, 22);
  EXPECT_EQ(release.line, 16);
  EXPECT_EQ(std::get<MouseReport>(events[4]).button, 3);
}

// Pixel positions far beyond a cell count (SGR pixel mode on a large screen).
TEST(TerminalInput, SgrPixelReports) {
  const auto events = Decoded("xterm-256color", "\x1b[<0;1279;959M");
  ASSERT_EQ(events.size(), 1u);
  const auto& press = std::get<MouseReport>(events[0]);
  EXPECT_EQ(press.column, 1279);
  EXPECT_EQ(press.line, 959);
}

}  // namespace
}  // namespace tivro::terminal
