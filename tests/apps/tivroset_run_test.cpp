// tivroset-run end to end: its options, how it takes the steps and how a run ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "support/environment_variable.h"
#include "support/golden_image.h"
#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The runner is built into the home, not beside the other programs.
testing::ProgramResult RunRunner(const std::vector<std::string>& arguments) {
  const auto runner = std::filesystem::path(TIVRO_HOME_DIR) / "tivroset-run";
  return testing::RunBuiltProgram(std::filesystem::relative(runner, TIVRO_APPS_DIR).string(),
                                  arguments);
}

std::string LastLine(const std::string& text) {
  const std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.rfind('\n') + 1);
}

// A copy of the demo home; the log and shot go beside its files.
class TivrosetRun : public ::testing::Test {
 protected:
  void SetUp() override { testing::CopyHome(home_); }

  testing::ProgramResult Run(std::vector<std::string> arguments) const {
    const std::vector<std::string> common{"--home", home_.Path().string(), "--log", Log(), "--shot",
                                          Shot()};
    arguments.insert(arguments.begin(), common.begin(), common.end());
    return RunRunner(arguments);
  }
  std::string Log() const { return home_.File("events.jsonl"); }
  std::string Shot() const { return home_.File("end.png"); }
  bool NothingRan() const {
    return !std::filesystem::exists(Log()) && !std::filesystem::exists(Shot());
  }

  testing::ScratchDirectory home_;
};

TEST(TivrosetRunHelp, ListsOptionsAndSteps) {
  const auto result = RunRunner({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* expected :
       {"--home", "--script", "-e", "--shot", "--log", "--from-main", "--tail", "--no-vga",
        "--no-mouse", "--exec", "--max-ms", "key NAME", "type TEXT", "click BUTTON X Y", "wait MS",
        "shot FILE", "program-end", "blocked reading the terminal", "Exit status"}) {
    EXPECT_THAT(result.out, HasSubstr(expected));
  }
}

TEST_F(TivrosetRun, BadStepIsNamedBeforeAnythingRuns) {
  home_.Write("steps.txt", "key F5\n# a comment\nclick left 700 10\n");
  const struct {
    std::vector<std::string> arguments;
    std::string named;
  } cases[] = {
      {{"-e", "key F5", "-e", "jump 3"}, "-e 2: unknown step 'jump'"},
      {{"--script", home_.File("steps.txt"), "-e", "key F6"}, home_.File("steps.txt") + ":3: "},
  };
  for (const auto& [arguments, named] : cases) {
    SCOPED_TRACE(named);
    const auto result = Run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(named));
    EXPECT_TRUE(NothingRan());
  }
}

TEST_F(TivrosetRun, FromMainAndTailExcludeEachOther) {
  const auto result = Run({"--from-main", "--tail", "abc"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("excludes"));
  EXPECT_TRUE(NothingRan());
}

// The tests below need the front end itself, not only the runner.

// The last shot is the setup screen the help drew again, as at the start.
TEST_F(TivrosetRun, StepsUsedUpEndWithShotAndEndEvent) {
  const auto result = Run({"-e", "key F1", "-e", "wait 100"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(LastLine(home_.Read("events.jsonl")), HasSubstr(R"("reason":"script-end")"));
  EXPECT_TRUE(testing::MatchesGoldenImage(testing::ScreenOfShot(Shot()),
                                          testing::ExpectedScreen("after_start"),
                                          testing::kOwnedElsewhere));
}

// What the front end prints is on the screen and in the log; standard error
// gets it only when TIVRO_DEBUG=1 asks.
TEST_F(TivrosetRun, PrintedMessagesStayOffStandardErrorUnlessDebugging) {
  for (const char* debug : {"0", "1"}) {
    SCOPED_TRACE(debug);
    const testing::EnvironmentVariable variable("TIVRO_DEBUG", debug);
    const auto result = Run({"-e", "key F1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(home_.Read("events.jsonl"), HasSubstr(R"("text":"Lade Hilfedatei ...)"));
    if (std::string_view(debug) == "1") {
      EXPECT_THAT(result.err, HasSubstr("Lade Hilfedatei ..."));
    } else {
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST_F(TivrosetRun, VirtualTimeLimitEndsWithStatus3) {
  const auto result = Run({"-e", "wait 100000", "--max-ms", "2000"});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_THAT(LastLine(home_.Read("events.jsonl")), HasSubstr(R"("reason":"timeout")"));
  EXPECT_TRUE(std::filesystem::exists(Shot()));
}

TEST_F(TivrosetRun, TailDecidesWhatEscHandsOverTo) {
  const struct {
    std::vector<std::string> tail;
    std::string handover;
  } cases[] = {
      {{"--from-main"}, R"("ev":"handover","cmd":"tivro.exe"})"},
      {{"--tail", "abc"}, R"("ev":"handover","cmd":"tivro.exe abc"})"},
  };
  for (const auto& [tail, handover] : cases) {
    SCOPED_TRACE(handover);
    std::vector<std::string> arguments = tail;
    arguments.insert(arguments.end(), {"-e", "key Esc"});
    const auto result = Run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;  // commands are only logged
    EXPECT_THAT(home_.Read("events.jsonl"), HasSubstr(handover));
  }
}

}  // namespace
}  // namespace tivro
