// BIOS keys as the bytes a terminal sends for them.
#include "console/terminal_key.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_screen.h"

namespace tivro {
namespace {

TEST(TerminalKeys, BiosKeysBecomeTheBytesOfATerminal) {
  const struct {
    const char* what;
    // Character first, then scan code; the character is 0 for keys that have none, such as F1 as
    // {0, 59}.
    pc::Key key;
    std::string bytes;
  } cases[] = {
      {"a letter", {'a', 0x1E}, "a"},
      {"a character of code page 437 in UTF-8", {0x84, 0}, "\xC3\xA4"},
      {"Enter", {13, 28}, "\r"},
      {"Esc", {27, 1}, "\x1b"},
      {"Backspace", {8, 14}, "\x7f"},
      {"Tab", {9, 15}, "\t"},
      {"Shift+Tab", {0, 0x0F}, "\x1b[Z"},
      {"Ctrl+C", {3, 0x2E}, "\x03"},
      {"Alt+L as an ESC prefix", {0, 38}, "\x1bl"},
      {"Alt+Z", {0, 44}, "\x1bz"},
      {"Alt+1",
       {0, 0x78},
       "\x1b"
       "1"},
      {"F1", {0, 59}, "\x1bOP"},
      {"F5", {0, 63}, "\x1b[15~"},
      {"F10", {0, 68}, "\x1b[21~"},
      {"F12", {0, 134}, "\x1b[24~"},
      {"Shift+F1", {0, 0x54}, "\x1b[1;2P"},
      {"Up", {0, 72}, "\x1b[A"},
      {"Left", {0, 75}, "\x1b[D"},
      {"Ctrl+Right", {0, 0x74}, "\x1b[1;5C"},
      {"Home", {0, 71}, "\x1b[H"},
      {"End", {0, 79}, "\x1b[F"},
      {"PgUp", {0, 73}, "\x1b[5~"},
      {"PgDn", {0, 81}, "\x1b[6~"},
      {"Insert", {0, 82}, "\x1b[2~"},
      {"Delete", {0, 83}, "\x1b[3~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string sent;
    // A new screen for each key, so no terminal mode carries over from one case to the next.
    console::ConsoleScreen screen([&](std::string_view bytes) { sent += bytes; });
    const auto key = console::TerminalKeyOf(c.key);
    // Stops here when there is no translation, as the next line dereferences it.
    ASSERT_TRUE(key.has_value());
    screen.Press(*key);
    EXPECT_EQ(sent, c.bytes);
  }
  // Scan code 1 gives Esc only together with character 27, as in the table; with character 0 there
  // is no key to send.
  EXPECT_FALSE(console::TerminalKeyOf({0, 0x01}).has_value());
}

TEST(TerminalKeys, CursorKeysAndTheWheelFollowTheModesTheProgramSet) {
  std::string sent;
  console::ConsoleScreen screen([&](std::string_view bytes) { sent += bytes; });
  screen.Wheel(false, 2, 3);
  EXPECT_EQ(sent, "");  // nobody asked for the mouse
  // Application cursor keys and the mouse in SGR form, as full-screen programs set them.
  screen.Write("\x1b[?1h\x1b[?1000h\x1b[?1006h");
  // Scan code 80 is Down: with application cursor keys on, it goes out as ESC O B instead of ESC [
  // B.
  screen.Press(*console::TerminalKeyOf({0, 80}));
  // Row 2 and column 3 count from 0, while the report counts from 1 and puts the column first,
  // hence 4;3. Button 65 is the wheel down, 64 the wheel up.
  screen.Wheel(false, 2, 3);
  screen.Wheel(true, 2, 3);
  // Nothing clears the collected bytes between calls, so the three sequences stand here in the
  // order they were sent.
  EXPECT_EQ(sent, "\x1bOB\x1b[<65;4;3M\x1b[<64;4;3M");
}

}  // namespace
}  // namespace tivro
