// The terminal shown as text for a screen reader: the start screen's golden
// text, the characters that may reach the terminal, where its cursor stands,
// and what a change sends.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "hosts/terminal/screen_way.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/text_painter.h"
#include "hosts/terminal/text_renderer.h"
#include "support/front_end_run.h"
#include "support/scratch_directory.h"

namespace tivro::terminal {
namespace {

namespace fs = std::filesystem;

constexpr TerminalSize kPane{80, 30, 0, 0};

// What may appear on the terminal, and why.
struct Range {
  char32_t first;
  char32_t last;
  const char* what;
};
constexpr Range kMayAppear[] = {
    {U' ', U'~', "letters, digits, punctuation"},
    {0xA0, 0xFF, "Latin-1"},
    {0x2500, 0x257F, "box drawing"},
};

bool MayAppear(char32_t symbol) {
  for (const Range& range : kMayAppear) {
    if (range.first <= symbol && symbol <= range.last) return true;
  }
  return false;
}

// The characters the bytes put on the terminal: control sequences (CSI) and
// the bell left out, UTF-8 decoded. Anything else below a blank is kept, to fail.
std::u32string Printed(std::string_view bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      ++i;
      continue;
    }
    if (byte == '\a') {
      ++i;
      continue;
    }
    int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t symbol = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + k < bytes.size(); ++k) {
      symbol = (symbol << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    out += symbol;
    i += length;
  }
  return out;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t symbol : text) AppendUtf8(out, symbol);
  return out;
}

std::string GridText(const CellGrid& grid) {
  std::string text;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      AppendUtf8(text, grid.At(column, row).symbol);
    }
    text += '\n';
  }
  return text;
}

// A reviewed text beside the golden images; a mismatch writes the actual
// text beside it, TIVRO_UPDATE_GOLDEN=1 rewrites it.
::testing::AssertionResult MatchesGoldenText(const std::string& actual, const std::string& name) {
  const fs::path expected = fs::path(TIVRO_TEST_DIR) / "hosts/terminal/expected" / name;
  const char* update = std::getenv("TIVRO_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(expected, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  const std::string wanted = testing::ScratchDirectory::ReadFile(expected);
  if (wanted == actual) return ::testing::AssertionSuccess();
  fs::path actualPath = expected;
  actualPath.replace_extension(".actual.txt");
  std::ofstream(actualPath, std::ios::binary) << actual;
  return ::testing::AssertionFailure()
         << "the text differs from " << expected << "; see " << actualPath << ":\n"
         << actual;
}

std::string TextBytes(testing::FrontEndRun& run, const std::string& codeset = "UTF-8") {
  TerminalCapabilities capabilities;
  capabilities.forcedWay = "text";
  capabilities.codeset = codeset;
  TerminalScreen screen(capabilities);
  return screen.Update(run.Pc().Video(), kPane, run.Pc().Notes());
}

// NO_COLOR: the text goes without colours (the terminal's own stay), the
// same text; the cells keep theirs, as they would not show without them.
TEST(TextMode, NoColourSendsTheSameTextWithoutColours) {
  testing::FrontEndRun run;
  ASSERT_EQ(run.Run(""), 0);
  const auto bytes = [&](const char* way, bool noColour) {
    TerminalCapabilities capabilities;
    capabilities.forcedWay = way;
    capabilities.noColour = noColour;
    TerminalScreen screen(capabilities);
    return screen.Update(run.Pc().Video(), kPane, run.Pc().Notes());
  };
  // Whether a rendition (SGR) sets a colour: 30-49, 90-107.
  const auto colours = [](const std::string& out) {
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 1)) {
      const std::size_t end = out.find_first_of(
          "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", at + 2);
      if (end == std::string::npos || out[end] != 'm') continue;
      std::istringstream parameters(out.substr(at + 2, end - at - 2));
      for (std::string number; std::getline(parameters, number, ';');) {
        const int n = number.empty() ? 0 : std::stoi(number);
        if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
      }
    }
    return false;
  };
  const std::string plain = bytes("text", true);
  EXPECT_FALSE(colours(plain));
  EXPECT_TRUE(colours(bytes("text", false)));
  EXPECT_EQ(Printed(plain), Printed(bytes("text", false)));
  EXPECT_TRUE(colours(bytes("cells", true)));
  EXPECT_EQ(CapabilitiesFromEnvironment([](const char* name) -> const char* {
              return std::string_view(name) == "NO_COLOR" ? "1" : nullptr;
            }).noColour,
            true);
  EXPECT_EQ(CapabilitiesFromEnvironment([](const char* name) -> const char* {
              return std::string_view(name) == "NO_COLOR" ? "" : nullptr;
            }).noColour,
            false);
}

TEST(TextMode, TheStartScreenAsGoldenText) {
  testing::FrontEndRun run;
  ASSERT_EQ(run.Run(""), 0);
  const CellGrid grid = TextRenderer().Graphics(run.Screen(), run.Pc().Notes().Pictures());
  ASSERT_EQ(grid.columns, 80);
  ASSERT_EQ(grid.rows, 30);
  EXPECT_TRUE(MatchesGoldenText(GridText(grid), "start_screen.txt"));
}

// What reaches the terminal, not only the cells: every character in the
// table, on the start screen and while a field is edited (the caret's shade).
TEST(TextMode, OnlyReadableCharactersReachTheTerminal) {
  for (const char* script : {"", "key F5\ntype ABC"}) {
    testing::FrontEndRun run;
    run.Run(script);
    const std::u32string printed = Printed(TextBytes(run));
    ASSERT_GE(printed.size(), 80u * 30u) << script;
    for (std::size_t k = 0; k < printed.size(); ++k) {
      ASSERT_TRUE(MayAppear(printed[k]))
          << script << fmt::format(": U+{:04X} at {}", static_cast<std::uint32_t>(printed[k]), k);
    }
    for (const char* text :
         {"tivro Einstellungen", "? Hilfe", "F5   Name des Virenscanners", "S=Speichern"}) {
      EXPECT_NE(Utf8(printed).find(text), std::string::npos) << script << ": " << text;
    }
  }
}

// The text goes in the locale's character set: UTF-8, the locale's own set,
// or in the C locale as German writes without its letters.
TEST(TextMode, TheLocalesCharacterSet) {
  const struct {
    std::string codeset;
    std::string word;  // "für" as sent, between its colours
  } cases[] = {
      {"UTF-8", "f\xC3\xBCr"},
      {"ISO-8859-1", "f\xFCr"},
      {"ANSI_X3.4-1968", "fuer"},
  };
  testing::FrontEndRun run;
  ASSERT_EQ(run.Run(""), 0);
  for (const auto& c : cases) {
    const std::string bytes = TextBytes(run, c.codeset);
    EXPECT_NE(bytes.find("m" + c.word + "\x1b["), std::string::npos) << c.codeset;
    if (c.codeset != "UTF-8") {
      EXPECT_EQ(bytes.find('\xC3'), std::string::npos) << c.codeset;
    }
  }
}

// Where the front end says the user is, and that the terminal's cursor is
// left there, shown.
TEST(TextMode, TheCursorIsWhereTheUserIs) {
  struct Case {
    const char* script;
    pc::TextPosition focus;
  };
  const std::vector<Case> cases = {
      {"", {1, 7}},                                   // the title band
      {"key F5", {11, 47}},                           // the caret after "SCAN"
      {"key F5\ntype ABC", {11, 50}},                 // the caret after three letters more
      {"key F5\ntype ABC\nkey Backspace", {11, 49}},  // and back by one
      {"key F5\ntype ABC\nkey Enter", {11, 5}},       // the row last opened
      {"type C", {25, 43}},                           // option C
      {"type S", {28, 55}},                           // the save button
      {"move 500 390", {25, 43}},                     // under the pointer: option C
      {"move 100 440", {28, 7}},                      // under the pointer: the leave button
      {"click left 300 165", {11, 47}},               // a click opens row F5: its caret
      {"type C\nkey F1", {25, 43}},                   // back from help: the form's place again
  };
  for (const Case& c : cases) {
    testing::FrontEndRun run;
    run.Run(c.script);
    ASSERT_TRUE(run.Pc().Notes().Focus().has_value()) << c.script;
    EXPECT_EQ(run.Pc().Notes().Focus()->row, c.focus.row) << c.script;
    EXPECT_EQ(run.Pc().Notes().Focus()->column, c.focus.column) << c.script;
    const std::string bytes = TextBytes(run);
    const std::string cursor = fmt::format("\x1b[{};{}H\x1b[?25h", c.focus.row, c.focus.column);
    EXPECT_TRUE(bytes.ends_with(cursor)) << c.script;
  }
}

TEST(TextMode, AMessageIsWhereTheUserIs) {
  testing::FrontEndRun run;
  fs::remove(run.Home().File("tivro.dat"));
  EXPECT_EQ(run.Run(""), 1);
  ASSERT_TRUE(run.Pc().Notes().Focus().has_value());
  EXPECT_EQ(*run.Pc().Notes().Focus(), (pc::TextPosition{1, 1}));
  EXPECT_NE(Utf8(Printed(TextBytes(run))).find("Datendatei fehlt !"), std::string::npos);
}

// A message holds the user while it is shown; the form's place is kept for
// the return (a failed save: its message until a key, then the row last opened).
TEST(TextMode, AMessageHoldsTheUserUntilTheFormIsBack) {
  const char* failedSave = "key F5\ntype X\nkey Enter\nkey s";
  const struct {
    std::string script;
    pc::TextPosition focus;
  } cases[] = {
      {failedSave, {1, 1}},
      {std::string(failedSave) + "\nkey x", {11, 5}},
  };
  for (const auto& c : cases) {
    testing::FrontEndRun run;
    fs::permissions(run.Home().Path() / "tivro.dat", fs::perms(0444));
    run.Run(c.script);
    const auto focus = run.Pc().Notes().Focus();
    ASSERT_TRUE(focus.has_value()) << c.script;
    EXPECT_EQ(std::pair(focus->row, focus->column), std::pair(c.focus.row, c.focus.column))
        << c.script;
    const std::string cursor = fmt::format("\x1b[{};{}H\x1b[?25h", c.focus.row, c.focus.column);
    EXPECT_TRUE(TextBytes(run).ends_with(cursor)) << c.script;
  }
}

// After the defaults button only what changed goes: the edited value and the
// button's caption, not the rows around them, so a reader does not read the
// whole screen again.
TEST(TextMode, TheDefaultsRewriteOnlyTheChangedValues) {
  const char* edited = "key F5\ntype X\nkey Enter";
  testing::FrontEndRun before;
  before.Run(edited);
  testing::FrontEndRun after;
  after.Run(std::string(edited) + "\ntype W");
  TerminalCapabilities capabilities;
  capabilities.forcedWay = "text";
  TerminalScreen screen(capabilities);
  ASSERT_NE(
      Utf8(Printed(screen.Update(before.Pc().Video(), kPane, before.Pc().Notes()))).find("SCANX"),
      std::string::npos);
  const std::string sent =
      Utf8(Printed(screen.Update(after.Pc().Video(), kPane, after.Pc().Notes())));
  EXPECT_NE(sent.find("SCAN"), std::string::npos) << sent;
  for (const char* unchanged : {"A:\\", "TIVRO-CF.SET", "F5", "Name des", "Hilfe"}) {
    EXPECT_EQ(sent.find(unchanged), std::string::npos) << unchanged << " in \"" << sent << "\"";
  }
}

CellGrid Row(std::string_view latin) {
  CellGrid grid{40, 2, std::vector<TerminalCell>(80)};
  for (std::size_t k = 0; k < latin.size(); ++k) {
    grid.At(static_cast<int>(k), 1).symbol = static_cast<unsigned char>(latin[k]);
  }
  return grid;
}

// A value longer than its row stands whole on the blank line below, instead
// of the piece the screen wrapped to that line's start; once Backspace made
// it fit, the line is blank again: what the wrap left there goes too.
// (It stays on the graphics screen, where the BIOS draws a blank as nothing.)
TEST(TextMode, ALongValueStandsWholeOnTheLineBelowUntilItFits) {
  const std::string value = "ABCDEFGHIJ1234567890abcdefghij1234567890KL";
  const struct {
    const char* script;
    std::string row11;
    std::string row12;
  } cases[] = {
      {"key F5", value.substr(0, 38), std::string(38, ' ') + value},
      {"key F5\nkey Backspace\nkey Backspace\nkey Backspace", value.substr(0, 36), ""},
  };
  for (const auto& c : cases) {
    testing::FrontEndRun run;
    std::string data = run.DataFile();
    const std::size_t scanner = data.find("\r\nSCAN\r\n");
    ASSERT_NE(scanner, std::string::npos);
    data.replace(scanner + 2, 4, value);
    std::ofstream(run.Home().File("tivro.dat"), std::ios::binary) << data;
    run.Run(c.script);
    TerminalCapabilities capabilities;
    capabilities.forcedWay = "text";
    const std::string text =
        GridText(ScreenWayFor(capabilities)->Grid(run.Pc().Video(), run.Pc().Notes()));
    const auto line = [&](int row) {
      std::istringstream lines(text);
      std::string shown;
      for (int k = 0; k < row; ++k) std::getline(lines, shown);
      return shown.erase(shown.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(line(11), "    F5   Name des Virenscanners           " + c.row11) << c.script;
    EXPECT_EQ(line(12), c.row12) << c.script;
  }
  // A text drawn over the leftover since stays: only cells that still show it go.
  CellGrid grid = Row("90X");
  TextRenderer::LeaveOutLeftovers(grid, {{{2, 1}, "90KL"}});
  EXPECT_EQ(GridText(grid).substr(41, 4), "  X ");
}

// A typed character goes alone, at the caret; a word that changed in part
// goes again whole, so that a reader speaks words, not pieces of them.
TEST(TextMode, ChangesGoAsWholeWordsAndTypingAsItsCharacters) {
  struct Case {
    const char* before;
    const char* after;
    const char* sent;
  };
  const std::vector<Case> cases = {
      {"SCAN", "SCANX", "X"},
      {"SCANX", "SCANXYZ", "YZ"},
      {"A:\\BACKUP", "A:\\BACKUS", "A:\\BACKUS"},
      {"SCANX", "SCAN", "SCAN "},
      {"/SUB /A", "/SUB /B", "/B"},
      {"Quelldatei nicht l\xf6schen", "Quelldatei l\xf6schen", "l\xf6schen      "},
      {"SCAN  TIVRO", "SCAN  TIVRO", ""},
  };
  for (const Case& c : cases) {
    TextPainter painter(ColourDepth::k16, TerminalCharset());
    painter.Update(Row(c.before), pc::TextPosition{});
    const std::u32string sent = Printed(painter.Update(Row(c.after), pc::TextPosition{}));
    std::u32string wanted;
    for (const char* p = c.sent; *p != 0; ++p) wanted += static_cast<unsigned char>(*p);
    EXPECT_EQ(Utf8(sent), Utf8(wanted)) << c.before << " -> " << c.after;
  }
}

// For a reader of VTE's text over AT-SPI, the row the user arrives at, or
// whose words change, goes blank first and then whole with the cursor after
// it; what is typed into a field goes at once. For every reader, so does the
// row the cursor stands on when a field opens on it (a row reopened, or
// clicked where the pointer rests): a move along the row alone is heard as
// the word it stops at. A move along the row without opening stays one step.
TEST(TextMode, TheUsersRowGoesInTwoStepsWhereAskedTo) {
  struct Case {
    bool vte;  // the two steps asked for
    const char* before;
    pc::TextPosition from;
    const char* after;
    pc::TextPosition to;
    bool typingBefore;
    bool typing;
    const char* second;  // its text; empty: no second step
    const char* cursor;  // where the second step leaves it
  };
  const std::vector<Case> cases = {
      {true, "F5 SCAN", {1, 1}, "F5 SCAN", {2, 8}, true, true, "F5SCAN", "\x1b[2;8H"},
      {true, "F10 nicht aus", {2, 1}, "F10 aus", {2, 1}, false, false, "F10aus", "\x1b[2;8H"},
      {true, "SCAN", {2, 5}, "SCANX", {2, 6}, true, true, "", ""},
      {true, "SCANX", {2, 6}, "SCAN", {2, 5}, true, true, "", ""},
      {true, "F5 SCAN", {2, 1}, "F5 SCAN", {2, 8}, false, true, "F5SCAN", "\x1b[2;8H"},
      {false, "F5 SCAN", {2, 1}, "F5 SCAN", {2, 8}, false, true, "F5SCAN", "\x1b[2;8H"},
      {false, "F5 SCAN", {1, 1}, "F5 SCAN", {2, 8}, false, true, "", ""},
      {false, "B an C an", {2, 1}, "B an C an", {2, 6}, false, false, "", ""},
  };
  for (const Case& c : cases) {
    const std::string what = fmt::format("{} -> {} at {},{}{}", c.before, c.after, c.to.row,
                                         c.to.column, c.vte ? " (VTE)" : "");
    // Through Update, and through MoveCursor where the text stays.
    for (const bool moveOnly : {false, true}) {
      if (moveOnly && std::string_view(c.before) != c.after) continue;
      TextPainter painter(ColourDepth::k16, TerminalCharset(), c.vte);
      painter.Update(Row(c.before), c.from, true);  // a field was open before: opened again
      painter.Update(Row(c.before), c.from, c.typingBefore);
      painter.TakeSecondStep();
      const std::string first = moveOnly ? painter.MoveCursor(c.to, c.typing)
                                         : painter.Update(Row(c.after), c.to, c.typing);
      const std::string second = painter.TakeSecondStep();
      std::u32string text = Printed(second);
      std::erase(text, U' ');
      EXPECT_EQ(Utf8(text), c.second) << what << (moveOnly ? " (cursor only)" : "");
      if (*c.second == 0) continue;
      EXPECT_EQ(Printed(first).find_first_not_of(U' '), std::u32string::npos) << what;
      EXPECT_TRUE(second.ends_with(std::string(c.cursor) + "\x1b[?25h")) << what;
    }
  }
}

// The row just closed, opened again by its key, and the row under the
// pointer, clicked: the cursor stands on its line already, so the row goes
// blank, then whole with the cursor at the caret after it, for every reader;
// through a change of the screen, and where only the field opened on it.
TEST(TextMode, ARowOpenedWhereTheCursorStandsGoesInTwoSteps) {
  const struct {
    const char* before;
    const char* opened;
  } cases[] = {
      {"key F5\nkey Enter", "key F5\nkey Enter\nkey F5"},
      {"move 300 165", "move 300 165\nclick left 300 165"},
  };
  for (const auto& c : cases) {
    for (const bool fieldOnly : {false, true}) {
      testing::FrontEndRun before;
      before.Run(c.before);
      testing::FrontEndRun opened;
      opened.Run(c.opened);
      TerminalCapabilities capabilities;
      capabilities.forcedWay = "text";
      TerminalScreen screen(capabilities);
      testing::FrontEndRun& shown = fieldOnly ? opened : before;
      screen.Update(shown.Pc().Video(), kPane, shown.Pc().Notes());
      screen.SecondStep();
      opened.Pc().Notes().SetTyping(true);  // the field is open (the run has ended)
      const std::string first = screen.Update(opened.Pc().Video(), kPane, opened.Pc().Notes());
      const std::string second = screen.SecondStep();
      const std::string what = std::string(c.opened) + (fieldOnly ? " (field only)" : "");
      EXPECT_EQ(Printed(first).find_first_not_of(U' '), std::u32string::npos) << what;
      std::u32string text = Printed(second);
      std::erase(text, U' ');
      EXPECT_EQ(Utf8(text), "F5NamedesVirenscannersSCAN") << what;
      EXPECT_TRUE(second.ends_with("\x1b[11;47H\x1b[?25h")) << what;
    }
  }
}

}  // namespace
}  // namespace tivro::terminal
