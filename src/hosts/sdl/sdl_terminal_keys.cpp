/*
 * Sorts a key press into one of two routes: Alt or Ctrl with a plain letter or digit keeps the
 * layout's character and modifiers, and the rest goes through BiosKeyFor, which may yield nothing.
 */
#include "hosts/sdl/sdl_terminal_keys.h"

namespace tivro::sdl {
namespace {

bool IsLetter(char32_t character) {
  return character >= U'a' && character <= U'z';
}

bool IsDigit(char32_t character) {
  return character >= U'0' && character <= U'9';
}

}  // namespace

std::optional<console::TerminalKey> TerminalKeyFor(const KeyPress& press) {
  const KeyModifiers& held = press.modifiers;
  const char32_t character = press.layoutCharacter;
  if ((held.alt || held.ctrl) && !held.altGr && (IsLetter(character) || IsDigit(character))) {
    console::TerminalKey key;
    // Shift gives the capital: z becomes Z; digits stay unshifted.
    key.character = held.shift && IsLetter(character) ? character - U'a' + U'A' : character;
    key.alt = held.alt;
    key.ctrl = held.ctrl;
    return key;
  }
  if (const auto bios = BiosKeyFor(press)) return console::TerminalKeyOf(*bios);
  return std::nullopt;
}

}  // namespace tivro::sdl
