// What a terminal can do, from its environment and from its answers.
#include "hosts/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_charset.h"

namespace tivro::terminal {
namespace {

using Environment = std::map<std::string, std::string>;

// A UTF-8 locale unless the case names one.
TerminalCapabilities From(Environment environment) {
  if (!environment.contains("LC_ALL") && !environment.contains("LC_CTYPE")) {
    environment.emplace("LANG", "C.UTF-8");
  }
  return CapabilitiesFromEnvironment([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

// Colours and symbols as the terminal type's description has them; direct
// colours only where the terminal says so (iTerm2 and kitty do).
TEST(TerminalCapabilities, FromTheEnvironment) {
  struct Case {
    Environment environment;
    ColourDepth colours;
    PixelProtocol protocol;
    SymbolSet symbols = SymbolSet::kQuadrants;
    bool cursorAddressing = true;
  };
  const std::vector<Case> cases = {
      {{{"TERM", "linux"}}, ColourDepth::k8, PixelProtocol::kNone, SymbolSet::kHalfBlocks},
      {{{"TERM", "screen"}}, ColourDepth::k8, PixelProtocol::kNone},
      {{{"TERM", "vt100"}}, ColourDepth::k8, PixelProtocol::kNone},
      {{{"TERM", "xterm-16color"}}, ColourDepth::k16, PixelProtocol::kNone},
      {{{"TERM", "xterm"}}, ColourDepth::k16, PixelProtocol::kNone},
      {{{"TERM", "tmux-256color"}}, ColourDepth::k256, PixelProtocol::kNone},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
       ColourDepth::kTrueColour,
       PixelProtocol::kNone},
      {{{"TERM", "xterm-kitty"}},
       ColourDepth::kTrueColour,
       PixelProtocol::kKitty,
       SymbolSet::kSextants},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "iTerm.app"}, {"COLORTERM", "truecolor"}},
       ColourDepth::kTrueColour,
       PixelProtocol::kIterm2},
      {{{"TERM", "dumb"}}, ColourDepth::k8, PixelProtocol::kNone, SymbolSet::kQuadrants, false},
      {{{"TERM", "no-such-terminal"}},
       ColourDepth::k8,
       PixelProtocol::kNone,
       SymbolSet::kQuadrants,
       false},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities = From(c.environment);
    const std::string term = c.environment.at("TERM");
    EXPECT_EQ(capabilities.colours, c.colours) << term;
    EXPECT_EQ(capabilities.protocol, c.protocol) << term;
    EXPECT_EQ(capabilities.Symbols(), c.symbols) << term;
    EXPECT_EQ(capabilities.cursorAddressing, c.cursorAddressing) << term;
  }
}

// The locale's character set decides what is sent: outside UTF-8 no blocks
// but the terminal's lines, and letters as that set has them or as German
// writes them without it.
TEST(TerminalCapabilities, TheLocalesCharacterSet) {
  struct Case {
    Environment environment;
    std::string codeset;
    std::string u;     // "ü" in one cell
    std::string text;  // "für ─" as a message
  };
  const std::vector<Case> cases = {
      {{{"TERM", "xterm"}, {"LANG", "C"}}, "ANSI_X3.4-1968", "u", "fuer \x1b(0q\x1b(B"},
      {{{"TERM", "xterm"}, {"LANG", "C"}, {"LC_ALL", "C.UTF-8"}}, "UTF-8", "\xC3\xBC", "für ─"},
      {{{"TERM", "xterm"}, {"LANG", "de_DE.ISO-8859-1"}},
       "ISO-8859-1",
       "\xFC",
       "f\xFCr \x1b(0q\x1b(B"},
      {{{"TERM", "linux"}, {"LANG", "C"}}, "ANSI_X3.4-1968", "u", "fuer \x0eq\x0f"},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities = From(c.environment);
    EXPECT_EQ(capabilities.codeset, c.codeset);
    EXPECT_NE(capabilities.Symbols(), SymbolSet::kAscii) << c.codeset;
    const TerminalCharset charset(capabilities.codeset, capabilities.lineDrawing);
    std::string u;
    charset.Append(u, U'ü');
    EXPECT_EQ(u, c.u) << c.codeset;
    EXPECT_EQ(charset.FromUtf8("für ─"), c.text) << c.codeset;
  }
}

// Images need a protocol and the terminal's size in pixels; the variable
// overrides either way, but asks no pixels of a terminal without images.
TEST(TerminalCapabilities, TheWayOfShowing) {
  TerminalCapabilities capabilities = From({{"TERM", "xterm-kitty"}});
  EXPECT_EQ(capabilities.Way(), ShowingWay::kCells);
  capabilities.pixelWidth = 800;
  capabilities.pixelHeight = 600;
  EXPECT_EQ(capabilities.Way(), ShowingWay::kPixels);
  capabilities.forcedWay = "cells";
  EXPECT_EQ(capabilities.Way(), ShowingWay::kCells);
  TerminalCapabilities plain = From({{"TERM", "linux"}, {"TIVRO_TERMINAL", "pixels"}});
  EXPECT_EQ(plain.Way(), ShowingWay::kCells);
  plain.protocol = PixelProtocol::kSixel;  // as its device attributes may say
  EXPECT_EQ(plain.Way(), ShowingWay::kPixels);
}

// xterm's answers: SGR pixel mode known (reset), the text area 520x660
// pixels, and sixel among its device attributes, which come last.
TEST(TerminalCapabilities, FromTheAnswers) {
  TerminalCapabilities capabilities = From({{"TERM", "xterm"}});
  TerminalInput input("xterm", true);
  input.Push("\x1b[?1016;2$y\x1b[4;520;660t\x1b[?64;1;2;4;6;9;15;18;21;22c");
  std::vector<bool> last;
  while (const auto event = input.Next()) last.push_back(TakeAnswer(capabilities, *event));
  EXPECT_EQ(last, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(capabilities.pixelMouse);
  EXPECT_EQ(capabilities.pixelWidth, 660);
  EXPECT_EQ(capabilities.pixelHeight, 520);
  EXPECT_EQ(capabilities.protocol, PixelProtocol::kSixel);

  // A VT100-class answer lists options, not attributes: its 4 is no sixel.
  TerminalCapabilities old = From({{"TERM", "xterm"}});
  TerminalInput oldInput("xterm", true);
  oldInput.Push("\x1b[?1;4c");
  while (const auto event = oldInput.Next()) TakeAnswer(old, *event);
  EXPECT_EQ(old.protocol, PixelProtocol::kNone);
  EXPECT_FALSE(old.pixelMouse);
}

// Attributes come after the class from the VT220 class (62) on; before it a
// 4 is an option of the terminal, no sixel.
TEST(TerminalCapabilities, SixelOnlyFromTheClassesThatListAttributes) {
  const struct {
    const char* answer;
    bool sixel;
  } cases[] = {
      {"\x1b[?1;4c", false},   {"\x1b[?6;4c", false},    {"\x1b[?61;4c", false},
      {"\x1b[?62;4c", true},   {"\x1b[?63;1;4c", true},  {"\x1b[?64;4;6c", true},
      {"\x1b[?65;1;4c", true}, {"\x1b[?62;1;2c", false},
  };
  for (const auto& c : cases) {
    TerminalCapabilities capabilities = From({{"TERM", "xterm"}});
    TerminalInput input("xterm", true);
    input.Push(c.answer);
    while (const auto event = input.Next()) TakeAnswer(capabilities, *event);
    EXPECT_EQ(capabilities.protocol == PixelProtocol::kSixel, c.sixel) << c.answer + 2;
  }
}

// Alt sending ESC (mode 1036) is turned on only where it is off.
TEST(TerminalCapabilities, MetaEscapeFromTheAnswers) {
  struct Case {
    std::string answers;
    bool turnOnMetaEscape;
  };
  const std::vector<Case> cases = {
      {"\x1b[?1036;2$y", true},   // xterm
      {"\x1b[?1036;1$y", false},  // xterm with metaSendsEscape set
      {"\x1b[?1036;0$y", false},  // kitty
      {"", true},                 // no answer
  };
  for (const auto& c : cases) {
    TerminalCapabilities capabilities = From({{"TERM", "xterm"}});
    TerminalInput input("xterm", true);
    input.Push(c.answers);
    while (const auto event = input.Next()) TakeAnswer(capabilities, *event);
    EXPECT_EQ(capabilities.TurnOnMetaEscape(), c.turnOnMetaEscape)
        << testing::PrintToString(c.answers);
  }
}

// A size past belief is no size: the screen goes in cells.
TEST(TerminalCapabilities, SizesPastBeliefAreUnknown) {
  struct Case {
    std::string answer;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {"\x1b[4;520;660t", 660, 520},
      {"\x1b[4;16384;16384t", 16384, 16384},
      {"\x1b[4;2147483647;2147483647t", 0, 0},
      {"\x1b[4;40000;40000t", 0, 0},
      {"\x1b[4;600;16385t", 0, 0},
      {"\x1b[4;0;640t", 0, 0},
  };
  for (const auto& c : cases) {
    TerminalCapabilities capabilities = From({{"TERM", "xterm-kitty"}});
    TerminalInput input("xterm", true);
    input.Push(c.answer);
    while (const auto event = input.Next()) TakeAnswer(capabilities, *event);
    EXPECT_EQ(capabilities.pixelWidth, c.width) << testing::PrintToString(c.answer);
    EXPECT_EQ(capabilities.pixelHeight, c.height) << testing::PrintToString(c.answer);
    EXPECT_EQ(capabilities.Way(), c.width > 0 ? ShowingWay::kPixels : ShowingWay::kCells);
  }
}

// The size at the start, after the answers: the pseudo-terminal's pixels over
// the answer where it tells believable ones; pixel reports only where their
// lines fit in libtermkey's 10 bits.
TEST(TerminalCapabilities, TheSizeAtTheStart) {
  struct Case {
    int answeredWidth;
    int answeredHeight;
    TerminalSize stated;  // by the pseudo-terminal
    int width;
    int height;
    int cellWidth;
    bool pixelMouse;
  };
  const std::vector<Case> cases = {
      {660, 520, {110, 40, 0, 0}, 660, 520, 6, true},
      {660, 520, {110, 40, 880, 640}, 880, 640, 8, true},
      {660, 520, {80, 30, 65535, 65535}, 660, 520, 8, true},
      {0, 0, {4096, 4096, 16384, 16384}, 16384, 16384, 4, false},
      {16384, 16384, {80, 30, 0, 0}, 0, 0, 0, false},  // cells of 204x546 pixels
      {660, 1100, {80, 30, 0, 0}, 660, 1100, 8, false},
  };
  for (const auto& c : cases) {
    TerminalCapabilities capabilities;
    capabilities.pixelWidth = c.answeredWidth;
    capabilities.pixelHeight = c.answeredHeight;
    capabilities.pixelMouse = true;  // the terminal knows the mode
    capabilities.TakeSize(capabilities.Believed(c.stated));
    const std::string what =
        testing::PrintToString(c.stated.pixelWidth) + " " + testing::PrintToString(c.answeredWidth);
    EXPECT_EQ(capabilities.pixelWidth, c.width) << what;
    EXPECT_EQ(capabilities.pixelHeight, c.height) << what;
    EXPECT_EQ(capabilities.cellWidth, c.cellWidth) << what;
    EXPECT_EQ(capabilities.pixelMouse, c.pixelMouse) << what;
  }
  // Later sizes within belief, the pixels made from the cells where unknown.
  TerminalCapabilities capabilities;
  capabilities.cellWidth = 8;
  capabilities.cellHeight = 16;
  EXPECT_EQ(capabilities.Believed({100, 40, 0, 0}), (TerminalSize{100, 40, 800, 640}));
  EXPECT_EQ(capabilities.Believed({65535, 65535, 65535, 65535}), (TerminalSize{4096, 4096, 0, 0}));
  EXPECT_EQ(capabilities.Believed({100, 40, 100000, 640}), (TerminalSize{100, 40, 800, 640}));
}

}  // namespace
}  // namespace tivro::terminal
