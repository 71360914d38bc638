// The demo home's programs on the emulated PC's console: the help viewer
// full screen on the text screen, its message for a missing topic, and the
// stand-ins waiting for a key.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hosts/headless/runner.h"
#include "hosts/headless/script.h"
#include "pc/current_machine.h"
#include "support/environment_variable.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using testing::EnvironmentVariable;
using testing::FrontEndRun;
using ::testing::HasSubstr;
using testing::MatchesGoldenImage;

std::string Expected(std::string_view name) {
  return std::string(TIVRO_TEST_DIR) + "/assets/expected/" + std::string(name) + ".png";
}

// Programs come from the built home; their texts are UTF-8 whatever the
// machine's locale.
class ProgramsOnConsole : public ::testing::Test {
 protected:
  EnvironmentVariable path_{"PATH", testing::PathWithBuiltHome()};
  EnvironmentVariable locale_{"LC_ALL", "C.UTF-8"};
};

// A front end whose home has the help text, running its commands.
struct HelpRun : FrontEndRun {
  HelpRun() {
    std::filesystem::copy_file(std::string(TIVRO_HOME_DIR) + "/tivro.txt",
                               Home().File("tivro.txt"));
    Options().executeCommands = true;
  }
};

TEST_F(ProgramsOnConsole, TheViewerShowsItsTopicScrollsAndLeavesToTheSameSetupScreen) {
  HelpRun before;
  EXPECT_EQ(before.Run(""), 0);

  HelpRun shown;
  EXPECT_EQ(shown.Run("key F1"), 0);
  EXPECT_TRUE(MatchesGoldenImage(shown.Screen(), Expected("viewer_382")));

  HelpRun scrolled;
  EXPECT_EQ(scrolled.Run("key F1\nkey PgDn\nkey End\nkey Up\nkey Down"), 0);
  EXPECT_TRUE(MatchesGoldenImage(scrolled.Screen(), Expected("viewer_382_scrolled")));

  HelpRun left;
  EXPECT_EQ(left.Run("key F1\nkey PgDn\nkey Esc"), 0);
  ASSERT_EQ(left.Events("program-end").size(), 1u);
  EXPECT_EQ(left.Events("program-end")[0]["code"], 0);
  const pc::ScreenImage after = left.Screen();
  const pc::ScreenImage expected = before.Screen();
  EXPECT_EQ(after.width, expected.width);
  EXPECT_EQ(after.height, expected.height);
  EXPECT_TRUE(after.indices == expected.indices) << "the setup screen differs after help";
}

// One row of the text screen, without its trailing blanks.
std::string TextRow(pc::Machine& pc, int row) {
  std::string text;
  for (int column = 0; column < pc::Vga::kTextColumns; ++column) {
    text +=
        static_cast<char>(pc.Video().TextScreen()[row * pc::Vga::kTextColumns + column].character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A help text of its own for topic 382, the one F1 shows.
struct OwnHelpRun : HelpRun {
  explicit OwnHelpRun(const std::string& entry) { Home().Write("tivro.txt", "@382 " + entry); }
};

// 60 short lines, one of 200 characters, one more: 64 screen rows, 23 shown at a time.
std::string LongEntry() {
  std::string entry = "Lang\r\n";
  for (int line = 1; line <= 60; ++line) entry += fmt::format("Zeile {}\r\n", line);
  for (int ten = 0; ten < 20; ++ten) entry += "1234567890";
  return entry + "\r\nnaechste Zeile\r\n@383 Weiter\r\nnicht mehr\r\n";
}

TEST_F(ProgramsOnConsole, TheViewerWrapsLongLinesAndScrollsByScreenRows) {
  const std::string ten = "1234567890";
  OwnHelpRun end(LongEntry());
  EXPECT_EQ(end.Run("key F1\nkey End"), 0);
  EXPECT_TRUE(MatchesGoldenImage(end.Screen(), Expected("viewer_long_line_end")));
  EXPECT_EQ(TextRow(end.Pc(), 19), "Zeile 60");
  std::string fullRow;
  for (int k = 0; k < 8; ++k) fullRow += ten;
  EXPECT_EQ(TextRow(end.Pc(), 20), fullRow);
  EXPECT_EQ(TextRow(end.Pc(), 21), fullRow);
  EXPECT_EQ(TextRow(end.Pc(), 22), fullRow.substr(0, 40));
  EXPECT_EQ(TextRow(end.Pc(), 23), "naechste Zeile");
  EXPECT_THAT(TextRow(end.Pc(), 24), HasSubstr("umbrochen  Ende"));

  // Each PgDn, PgUp and arrow moves by screen rows; the status line says how far down.
  const struct {
    const char* keys;
    const char* firstRow;
    const char* mark;
  } cases[] = {
      {"key PgDn", "Zeile 24", "umbrochen   71%"},
      {"key PgDn\nkey PgDn\nkey PgDn\nkey PgUp", "Zeile 19", "umbrochen   64%"},
      {"key End\nkey Up", "Zeile 41", "umbrochen   98%"},
      {"wheel down 2\nkey Down", "Zeile 8", "umbrochen   46%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    OwnHelpRun scrolled(LongEntry());
    EXPECT_EQ(scrolled.Run(std::string("key F1\n") + c.keys), 0);
    EXPECT_EQ(TextRow(scrolled.Pc(), 1), c.firstRow);
    EXPECT_THAT(TextRow(scrolled.Pc(), 24), HasSubstr(c.mark));
  }
}

// The help text is code page 437 through and through: its control bytes are
// the glyphs of the VGA font, a NUL a blank, a tab up to the next column of eight.
TEST_F(ProgramsOnConsole, TheViewerShowsControlBytesAsTheirGlyphs) {
  using namespace std::string_literals;
  OwnHelpRun glyphs("Zeichen\r\n\x01\x08\x7F\x00|\tX\r\n"s);
  EXPECT_EQ(glyphs.Run("key F1"), 0);
  EXPECT_TRUE(MatchesGoldenImage(glyphs.Screen(), Expected("viewer_glyphs")));
  EXPECT_EQ(TextRow(glyphs.Pc(), 1), "\x01\x08\x7F |   X");
}

// The mouse during help is the viewer's: the front end, back, finds no click
// latched that would open an editor or a second viewer.
TEST_F(ProgramsOnConsole, ClicksDuringTheViewerDoNotReachTheSetupScreen) {
  HelpRun before;
  EXPECT_EQ(before.Run(""), 0);
  for (const char* click :
       {"click left 400 440", "click right 100 165", "down right\nmove 100 165"}) {
    SCOPED_TRACE(click);
    HelpRun clicked;
    EXPECT_EQ(clicked.Run(fmt::format("key F1\n{}\nwheel down 2\nkey q", click)), 0);
    EXPECT_EQ(clicked.Events("run").size(), 1u);
    EXPECT_EQ(clicked.Events("program-end").size(), 1u);
    EXPECT_TRUE(clicked.Screen().indices == before.Screen().indices)
        << "the setup screen differs after help";
  }
}

// Runs one program of the home on the console with the steps.
struct ConsoleRun {
  ConsoleRun(const std::string& command, std::string_view steps) {
    headless::Options options;
    options.executeCommands = true;
    options.quiet = true;
    runner = std::make_unique<headless::Runner>(headless::ParseScript(steps), options);
    status = runner->Run([&] { return runner->Pc().RunCommand(command); });
  }
  std::string Screen() const {
    std::string text;
    for (const pc::TextCell& cell : runner->Pc().Video().TextScreen()) text += cell.character;
    return text;
  }
  std::unique_ptr<headless::Runner> runner;
  int status = -1;
};

TEST_F(ProgramsOnConsole, TheViewerLeavesByEscEnterOrQAndNoOtherKey) {
  const std::string command = "tl " + std::string(TIVRO_HOME_DIR) + "/tivro.txt 382";
  for (const char* key : {"key Esc", "key Enter", "key q"}) {
    SCOPED_TRACE(key);
    const ConsoleRun run(command, key);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.runner->EndReason().has_value());
  }
  EXPECT_EQ(ConsoleRun(command, "key x\nkey F5").runner->EndReason(),
            headless::StopReason::kScriptEnd);
  // A terminal sends Alt with a key as ESC and the key.
  EXPECT_EQ(ConsoleRun(command, "key Alt+Q\nkey Alt+X").runner->EndReason(),
            headless::StopReason::kScriptEnd);
}

TEST_F(ProgramsOnConsole, AMissingTopicOrFileIsShownUntilAKey) {
  const std::string help = std::string(TIVRO_HOME_DIR) + "/tivro.txt";
  const struct {
    std::string command;
    const char* message;
  } cases[] = {
      {"tl " + help + " /X 999", "Zum Thema \"999\" gibt es"},
      {"tl " + help + "-fehlt 382", "Die Hilfedatei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ConsoleRun waiting(c.command, "");
    EXPECT_EQ(waiting.runner->EndReason(), headless::StopReason::kScriptEnd);
    EXPECT_THAT(waiting.Screen(), HasSubstr(c.message));
    EXPECT_THAT(waiting.Screen(), HasSubstr("Weiter mit einer beliebigen Taste"));
    EXPECT_EQ(ConsoleRun(c.command, "key x").status, 1);
  }
}

TEST_F(ProgramsOnConsole, AStandInShowsItsLineAndWaitsForAKey) {
  const ConsoleRun waiting("vurn.exe abc", "");
  EXPECT_EQ(waiting.runner->EndReason(), headless::StopReason::kScriptEnd);
  EXPECT_THAT(waiting.Screen(), HasSubstr("vurn.exe wurde gestartet (Befehlszeile: \"abc\")"));
  EXPECT_THAT(waiting.Screen(), HasSubstr("Weiter mit einer beliebigen Taste"));
  const ConsoleRun done("vurn.exe abc", "key Enter");
  EXPECT_EQ(done.status, 0);
  EXPECT_FALSE(done.runner->EndReason().has_value());
}

}  // namespace
}  // namespace tivro
