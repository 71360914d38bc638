// Which terminal it is, and one table of what each kind needs: the symbols
// its font draws, how it numbers function keys, whether the mouse is turned
// on, how Alt is made to send ESC, which queries it understands, how many
// image patches it keeps. A terminal is known by its environment (TERM and
// the variables it sets), then by its answers: the secondary device
// attributes and its name (XTVERSION), which override the environment, as
// they come from the terminal itself, not from the one an ssh was started in.
// mosh sets no variable and names itself nowhere: its secondary attributes,
// the whole answer, are its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/cell_symbols.h"
#include "hosts/terminal/terminal_keymap.h"

namespace tivro::terminal {

enum class TerminalKind {
  kUnknown,
  kXterm,
  kKitty,
  kFoot,
  kMlterm,
  kWezterm,
  kVte,
  kKonsole,
  kIterm2,
  kAlacritty,
  kRxvt,
  kLinuxConsole,
  kTmux,
  kGnuScreen,
  kMosh,
};

// How Alt comes to send ESC before the key.
enum class MetaEscape {
  kAsk,     // mode 1036 is turned on unless the terminal says it is on or unknown
  kTurnOn,  // the mode is turned on whatever the terminal says
  kLeave,   // Alt sends ESC already: the mode is left alone
  // It cannot be made to (mosh passes no mode 1036 on): Alt may set the
  // eighth bit of the character instead, so that a character 0x80 above a
  // letter ("ì" for Alt+L) is Alt with the letter where no text is typed.
  kEighthBit,
};

struct TerminalTraits {
  TerminalKind kind = TerminalKind::kUnknown;
  std::string_view name{};                    // as the override and the trace spell it
  SymbolSet symbols = SymbolSet::kQuadrants;  // in a UTF-8 locale
  FunctionKeyNumbering keys = FunctionKeyNumbering::kXterm;
  // GNU screen holds a lone ESC back until the next key while any mouse
  // reports are on: there the Esc key matters more than the mouse.
  bool mouse = true;
  MetaEscape meta = MetaEscape::kAsk;
  // It answers DECRQM (CSI ? Pn $ p) and the text area's size (CSI 14 t); a
  // terminal that does not parse the intermediate byte prints the "p".
  bool modeQueries = false;
  // kitty keeps every image it was sent: this many patches are laid over the
  // screen before it goes again whole.
  std::size_t imagePatches = 64;
};

// The row of a kind.
const TerminalTraits& TraitsOf(TerminalKind kind);
// The kind a name of the table stands for; kUnknown for none.
TerminalKind KindNamed(std::string_view name);

using EnvironmentLookup = std::function<const char*(const char*)>;

// What TERM and the variables terminals and multiplexers set say.
TerminalKind KindFromEnvironment(const EnvironmentLookup& lookup);
TerminalKind KindFromTerm(const std::string& term);
// What the secondary device attributes say: the whole answer where a kind
// has one of its own, else the first number where that is its own; kUnknown
// where it is shared by several.
TerminalKind KindFromSecondaryAttributes(const std::vector<long>& attributes);
// What the name in the XTVERSION answer says ("XTerm(379)", "kitty(0.26.5)").
TerminalKind KindFromVersion(std::string_view version);

}  // namespace tivro::terminal
