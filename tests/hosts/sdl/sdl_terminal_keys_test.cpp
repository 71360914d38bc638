/*
 * Checks which key a console program is sent for a key press. Each case names a key position,
 * looks up its scan code and compares the whole TerminalKey; an empty result means the press sends
 * no key because its text comes separately.
 */
#include "hosts/sdl/sdl_terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace tivro::sdl {
namespace {

// Fields not set here keep their defaults. Alt comes before Ctrl, so Letter(U'c', false, true) is
// Ctrl+C.
console::TerminalKey Letter(char32_t character, bool alt, bool ctrl) {
  console::TerminalKey key;
  key.character = character;
  key.alt = alt;
  key.ctrl = ctrl;
  return key;
}

TEST(SdlTerminalKeys, AltAndCtrlGoByTheLayoutsCharacterTheRestByTheBiosKey) {
  console::TerminalKey f1;
  f1.name = console::TerminalKey::Name::kFunction;
  f1.function = 1;
  console::TerminalKey enter;
  enter.name = console::TerminalKey::Name::kEnter;
  const struct {
    const char* what;
    const char* position;
    // The unshifted character: with Shift held, U'a' is expected back as U'A', and Shift shows
    // nowhere else in the result.
    char32_t layoutCharacter;
    KeyModifiers modifiers;
    std::optional<console::TerminalKey> expected;
  } cases[] = {
      {"Alt+Z where the layout puts Z (German)",
       "Y",
       U'z',
       {.alt = true},
       Letter(U'z', true, false)},
      {"Alt+Shift+A", "A", U'a', {.shift = true, .alt = true}, Letter(U'A', true, false)},
      {"Ctrl+C", "C", U'c', {.ctrl = true}, Letter(U'c', false, true)},
      {"Alt+1", "1", U'1', {.alt = true}, Letter(U'1', true, false)},
      {"AltGr+Q types text", "Q", U'q', {.altGr = true}, std::nullopt},
      {"a plain letter types text", "A", U'a', {}, std::nullopt},
      {"F1", "F1", 0, {}, f1},
      {"Enter", "Return", U'\r', {}, enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerminalKeyFor({ScancodeByName(c.position), c.layoutCharacter, c.modifiers}),
              c.expected);
  }
}

}  // namespace
}  // namespace tivro::sdl
