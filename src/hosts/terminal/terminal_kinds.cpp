#include "hosts/terminal/terminal_kinds.h"

#include <array>

namespace tivro::terminal {
namespace {

using Keys = FunctionKeyNumbering;
using Symbols = SymbolSet;

// How a kind is known: TERM's beginning, a variable it sets (with the value
// it must have, where one is given), TERM_PROGRAM's value, the first of its
// secondary device attributes where that number is its own, or the whole
// answer where only that is (its numbers with ';' between), the beginning
// of its XTVERSION name.
struct Marks {
  std::string_view term{};
  std::string_view variable{};
  std::string_view value{};
  std::string_view program{};
  long secondary = -1;
  std::string_view secondaryAnswer{};
  std::string_view version{};
};

struct Row {
  TerminalTraits traits;
  Marks marks;
};

// Sextants only where the terminal draws them itself; the Linux console's
// fonts hold the half blocks of code page 437 and no quadrants. Function keys
// past F12: rxvt and the Linux console send Shift+F3..F10 as F13..F20.
// Multiplexers come first: they are the terminal the program talks to, also
// where the variables of the terminal around them are still set. mosh
// answers 1;10;0 (1 is the VT220's number, which others give too) and
// understands no mode queries; it passes the mouse on.
constexpr std::array kRows = {
    Row{{.kind = TerminalKind::kTmux, .name = "tmux", .modeQueries = true},
        {.term = "tmux",
         .variable = "TMUX",
         .program = "tmux",
         .secondary = 84,
         .version = "tmux "}},
    Row{{.kind = TerminalKind::kGnuScreen, .name = "screen", .mouse = false},
        {.term = "screen", .variable = "STY", .secondary = 83}},
    Row{{.kind = TerminalKind::kMosh, .name = "mosh", .meta = MetaEscape::kEighthBit},
        {.secondaryAnswer = "1;10;0"}},
    Row{{.kind = TerminalKind::kXterm, .name = "xterm", .modeQueries = true},
        {.secondary = 41, .version = "XTerm("}},
    Row{{.kind = TerminalKind::kKitty,
         .name = "kitty",
         .symbols = Symbols::kSextants,
         .modeQueries = true},
        {.term = "xterm-kitty", .variable = "KITTY_WINDOW_ID", .version = "kitty("}},
    Row{{.kind = TerminalKind::kFoot,
         .name = "foot",
         .symbols = Symbols::kSextants,
         .modeQueries = true},
        {.term = "foot", .version = "foot("}},
    Row{{.kind = TerminalKind::kMlterm, .name = "mlterm", .modeQueries = true},
        {.term = "mlterm", .variable = "MLTERM", .version = "mlterm("}},
    Row{{.kind = TerminalKind::kWezterm, .name = "wezterm", .modeQueries = true},
        {.term = "wezterm",
         .variable = "WEZTERM_EXECUTABLE",
         .program = "WezTerm",
         .version = "WezTerm "}},
    Row{{.kind = TerminalKind::kIterm2, .name = "iterm2", .modeQueries = true},
        {.variable = "LC_TERMINAL",
         .value = "iTerm2",
         .program = "iTerm.app",
         .version = "iTerm2 "}},
    Row{{.kind = TerminalKind::kKonsole, .name = "konsole", .modeQueries = true},
        {.term = "konsole", .variable = "KONSOLE_VERSION", .version = "Konsole "}},
    Row{{.kind = TerminalKind::kVte, .name = "vte", .modeQueries = true},
        {.term = "vte", .variable = "VTE_VERSION", .version = "VTE("}},
    Row{{.kind = TerminalKind::kAlacritty, .name = "alacritty", .modeQueries = true},
        {.term = "alacritty", .variable = "ALACRITTY_WINDOW_ID", .version = "alacritty "}},
    Row{{.kind = TerminalKind::kRxvt, .name = "rxvt", .keys = Keys::kRxvt},
        {.term = "rxvt", .secondary = 85}},
    Row{{.kind = TerminalKind::kLinuxConsole,
         .name = "linux",
         .symbols = Symbols::kHalfBlocks,
         .keys = Keys::kRxvt},
        {.term = "linux"}},
};

constexpr TerminalTraits kUnknown{.kind = TerminalKind::kUnknown, .name = "unknown"};

bool Begins(std::string_view text, std::string_view start) {
  return !start.empty() && text.substr(0, start.size()) == start;
}

template <typename Matches>
TerminalKind FirstMatching(Matches matches) {
  for (const Row& row : kRows) {
    if (matches(row.marks)) return row.traits.kind;
  }
  return TerminalKind::kUnknown;
}

}  // namespace

const TerminalTraits& TraitsOf(TerminalKind kind) {
  for (const Row& row : kRows) {
    if (row.traits.kind == kind) return row.traits;
  }
  return kUnknown;
}

TerminalKind KindNamed(std::string_view name) {
  for (const Row& row : kRows) {
    if (row.traits.name == name) return row.traits.kind;
  }
  return TerminalKind::kUnknown;
}

TerminalKind KindFromTerm(const std::string& term) {
  return FirstMatching([&](const Marks& marks) { return Begins(term, marks.term); });
}

TerminalKind KindFromEnvironment(const EnvironmentLookup& lookup) {
  const char* program = lookup("TERM_PROGRAM");
  const char* term = lookup("TERM");
  const TerminalKind kind = FirstMatching([&](const Marks& marks) {
    if (!marks.variable.empty()) {
      const char* value = lookup(std::string(marks.variable).c_str());
      if (value != nullptr && (marks.value.empty() || marks.value == value)) return true;
    }
    return program != nullptr && !marks.program.empty() && marks.program == program;
  });
  return kind != TerminalKind::kUnknown ? kind : KindFromTerm(term ? term : "");
}

TerminalKind KindFromSecondaryAttributes(const std::vector<long>& attributes) {
  std::string answer;
  for (const long number : attributes)
    answer += (answer.empty() ? "" : ";") + std::to_string(number);
  const TerminalKind whole = FirstMatching([&](const Marks& marks) {
    return !marks.secondaryAnswer.empty() && marks.secondaryAnswer == answer;
  });
  if (whole != TerminalKind::kUnknown || attributes.empty()) return whole;
  return FirstMatching([&](const Marks& marks) { return marks.secondary == attributes[0]; });
}

TerminalKind KindFromVersion(std::string_view version) {
  return FirstMatching([&](const Marks& marks) { return Begins(version, marks.version); });
}

}  // namespace tivro::terminal
