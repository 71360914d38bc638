// Which terminal it is, what it is asked, and what that kind needs: "terminal
// X needs Y" is a row of the table and a case here.
#include "hosts/terminal/terminal_kinds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_capabilities.h"

namespace tivro::terminal {
namespace {

using Environment = std::map<std::string, std::string>;

// The capabilities of a terminal in this environment that gave these answers.
TerminalCapabilities Answered(Environment environment, const std::string& answers) {
  environment.emplace("LANG", "C.UTF-8");
  TerminalCapabilities capabilities =
      CapabilitiesFromEnvironment([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
      });
  TerminalInput input("xterm", true);
  input.Push(answers);
  while (const auto event = input.Next()) TakeAnswer(capabilities, *event);
  return capabilities;
}

constexpr const char* kXtermAnswers =
    "\x1b[>41;379;0c\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2;6;9;15;18;21;22c";

TEST(TerminalKinds, WhichTerminalAndWhatItNeeds) {
  struct Case {
    Environment environment;
    std::string answers;  // to the first round of queries
    TerminalKind kind;
    SymbolSet symbols = SymbolSet::kQuadrants;
    FunctionKeyNumbering keys = FunctionKeyNumbering::kXterm;
    bool mouse = true;
    MetaEscape meta = MetaEscape::kAsk;
  };
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, kXtermAnswers, TerminalKind::kXterm},
      // mosh names itself nowhere: its whole secondary answer is its own.
      // It passes no mode 1036 on, so Alt comes as the eighth bit.
      {{{"TERM", "xterm-256color"}},
       "\x1b[>1;10;0c\x1b[?62c",
       TerminalKind::kMosh,
       SymbolSet::kQuadrants,
       FunctionKeyNumbering::kXterm,
       true,
       MetaEscape::kEighthBit},
      // Konsole's number is the VT220's too.
      {{{"TERM", "xterm-256color"}}, "\x1b[>1;115;0c\x1b[?62;c", TerminalKind::kUnknown},
      // xterm as a VT340: its name says more than its number.
      {{{"TERM", "xterm"}},
       "\x1b[>19;379;0c\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;3;4;6c",
       TerminalKind::kXterm},
      {{{"TERM", "xterm-kitty"}}, "", TerminalKind::kKitty, SymbolSet::kSextants},
      // kitty reached over ssh, where only its answers say what it is.
      {{{"TERM", "xterm-256color"}},
       "\x1b[>1;4000;29c\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c",
       TerminalKind::kKitty,
       SymbolSet::kSextants},
      {{{"TERM", "foot"}}, "", TerminalKind::kFoot, SymbolSet::kSextants},
      {{{"TERM", "linux"}},
       "\x1b[?6c",
       TerminalKind::kLinuxConsole,
       SymbolSet::kHalfBlocks,
       FunctionKeyNumbering::kRxvt},
      {{{"TERM", "rxvt-unicode-256color"}},
       "\x1b[>85;95;0c\x1b[?1;2c",
       TerminalKind::kRxvt,
       SymbolSet::kQuadrants,
       FunctionKeyNumbering::kRxvt},
      // GNU screen over ssh, TERM as the outer terminal's.
      {{{"TERM", "xterm-256color"}},
       "\x1b[>83;40900;0c\x1b[?1;2c",
       TerminalKind::kGnuScreen,
       SymbolSet::kQuadrants,
       FunctionKeyNumbering::kXterm,
       false},
      // tmux with TERM=screen, inside kitty: tmux is the terminal.
      {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"KITTY_WINDOW_ID", "1"}},
       "\x1b[>84;0;0c\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2;4c",
       TerminalKind::kTmux},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}}, "", TerminalKind::kIterm2},
      // pyte and libvterm: nothing says more.
      {{{"TERM", "xterm"}}, "\x1b[?6c", TerminalKind::kUnknown},
      {{{"TERM", "xterm"}}, "\x1b[>0;100;0c\x1b[?1;2c", TerminalKind::kUnknown},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities = Answered(c.environment, c.answers);
    const std::string what = c.environment.at("TERM") + " " + testing::PrintToString(c.answers);
    EXPECT_EQ(TraitsOf(capabilities.kind).name, TraitsOf(c.kind).name) << what;
    EXPECT_EQ(capabilities.Symbols(), c.symbols) << what;
    EXPECT_EQ(capabilities.traits.keys, c.keys) << what;
    EXPECT_EQ(capabilities.traits.mouse, c.mouse) << what;
    EXPECT_EQ(capabilities.traits.meta, c.meta) << what;
  }
}

// The second round asks the modes only of a terminal that parses them (one
// that does not prints their final "p"), and the text area's size where
// the modes are asked or images may be shown.
TEST(TerminalKinds, OnlyWhatIsUnderstoodIsAsked) {
  constexpr const char* kModes = "\x1b[?1016$p\x1b[?1036$p\x1b[14t\x1b[c";
  struct Case {
    Environment environment;
    std::string answers;
    std::string queries;
  };
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, kXtermAnswers, kModes},
      {{{"TERM", "xterm"}}, "\x1b[?62;22c", kModes},  // an unknown terminal of the VT220 class
      {{{"TERM", "screen"}, {"TMUX", "1"}}, "\x1b[>84;0;0c\x1b[?1;2c", kModes},
      {{{"TERM", "xterm"}}, "\x1b[?6c", ""},                         // pyte
      {{{"TERM", "xterm"}}, "\x1b[>0;100;0c\x1b[?1;2c", ""},         // libvterm
      {{{"TERM", "linux"}}, "\x1b[?6c", ""},                         // the Linux console
      {{{"TERM", "screen"}}, "\x1b[>83;40900;0c\x1b[?1;2c", ""},     // GNU screen
      {{{"TERM", "xterm-256color"}}, "\x1b[>1;10;0c\x1b[?62c", ""},  // mosh
      // The user's word: no queries, but the size for kitty's images.
      {{{"TERM", "xterm-kitty"}, {"TIVRO_TERMINAL_FEATURES", "no-queries"}}, "", "\x1b[14t\x1b[c"},
      {{{"TERM", "linux"}, {"TIVRO_TERMINAL_FEATURES", "queries"}}, "\x1b[?6c", kModes},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::PrintToString(CapabilityQueries(Answered(c.environment, c.answers))),
              testing::PrintToString(c.queries))
        << c.environment.at("TERM") << " " << testing::PrintToString(c.answers);
  }
}

// TIVRO_TERMINAL_FEATURES: a kind's name, then features; later words win,
// and the terminal's answers change nothing the user named.
TEST(TerminalKinds, TheUsersFeatures) {
  struct Case {
    std::string features;
    TerminalKind kind;
    SymbolSet symbols;
    FunctionKeyNumbering keys = FunctionKeyNumbering::kXterm;
    bool mouse = true;
    bool metaEscape = true;
    std::size_t patches = 64;
    std::string ignored = "";
    bool eighthBitAlt = false;
  };
  const std::vector<Case> cases = {
      {"foot", TerminalKind::kFoot, SymbolSet::kSextants},
      {"xterm, rxvt-keys,no-mouse", TerminalKind::kXterm, SymbolSet::kQuadrants,
       FunctionKeyNumbering::kRxvt, false},
      {"half-blocks,patches=8,no-meta-escape", TerminalKind::kXterm, SymbolSet::kHalfBlocks,
       FunctionKeyNumbering::kXterm, true, false, 8},
      {"linux,quadrants", TerminalKind::kLinuxConsole, SymbolSet::kQuadrants,
       FunctionKeyNumbering::kRxvt},
      {"mosh", TerminalKind::kMosh, SymbolSet::kQuadrants, FunctionKeyNumbering::kXterm, true,
       false, 64, "", true},
      {"xterm,meta-eighth-bit", TerminalKind::kXterm, SymbolSet::kQuadrants,
       FunctionKeyNumbering::kXterm, true, false, 64, "", true},
      {"sixels,patches=0,,patches=x", TerminalKind::kXterm, SymbolSet::kQuadrants,
       FunctionKeyNumbering::kXterm, true, true, 64, "sixels, patches=0, patches=x"},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities =
        Answered({{"TERM", "xterm"}, {"TIVRO_TERMINAL_FEATURES", c.features}}, kXtermAnswers);
    EXPECT_EQ(TraitsOf(capabilities.kind).name, TraitsOf(c.kind).name) << c.features;
    EXPECT_EQ(capabilities.Symbols(), c.symbols) << c.features;
    EXPECT_EQ(capabilities.traits.keys, c.keys) << c.features;
    EXPECT_EQ(capabilities.traits.mouse, c.mouse) << c.features;
    EXPECT_EQ(capabilities.TurnOnMetaEscape(), c.metaEscape) << c.features;
    EXPECT_EQ(capabilities.traits.imagePatches, c.patches) << c.features;
    EXPECT_EQ(capabilities.features.ignored, c.ignored) << c.features;
    EXPECT_EQ(capabilities.traits.meta == MetaEscape::kEighthBit, c.eighthBitAlt) << c.features;
  }
}

}  // namespace
}  // namespace tivro::terminal
