// tivroset-run end to end: its options, how it takes the steps and how a run ends.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "os/running_programs.h"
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
  for (const char* expected : {"--home",       "--script",
                               "-e",           "--shot",
                               "--log",        "--from-main",
                               "--tail",       "--no-vga",
                               "--no-mouse",   "--exec",
                               "--max-ms",     "key NAME",
                               "type TEXT",    "click BUTTON X Y",
                               "wait MS",      "shot FILE",
                               "program-end",  "blocked reading the terminal",
                               "Exit status",  "--record",
                               "step ",        "field ",
                               "save ",        "handover ",
                               "stable format"}) {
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

// The help viewer of the copied home replaced by a script, which F1 starts on the console.
void WriteViewer(const testing::ScratchDirectory& home, const std::string& script) {
  home.Write("tl", "#!/bin/sh\n" + script + "\n");
  std::filesystem::permissions(home.Path() / "tl", std::filesystem::perms::owner_all);
}

double CpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A program that closed its streams and sleeps sends nothing more: the runner
// waits for its end asleep instead of looking again and again.
TEST_F(TivrosetRun, AProgramThatClosedItsStreamsIsWaitedForAsleep) {
  WriteViewer(home_, "exec 0<&- 1>&- 2>&-\nsleep 2");
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  const auto started = std::chrono::steady_clock::now();
  const auto result = Run({"--exec", "-e", "key F1"});
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(home_.Read("events.jsonl"), HasSubstr(R"("ev":"program-end")"));
  EXPECT_GE(wall.count(), 2.0);
  EXPECT_LT(CpuSeconds(after) - CpuSeconds(before), 0.05 * wall.count())
      << "seconds of CPU in " << wall.count() << " s";
}

// --max-ms counts all the real time a program that never waits runs, also
// in passes far shorter than a millisecond (a byte at a time), and at the
// limit the program is ended at once, also one that does not end on its
// hang-up. The run stops with the log's last line (its time on the disk);
// the shot and the exit come after. The margins are in hang-up graces: a
// count that misses passes runs on far longer, a program ended only after
// the grace outlives its hang-up by all of it; a machine loaded by builds and
// tests adds parts of a second.
TEST_F(TivrosetRun, MaxMsHoldsForAProgramThatNeverWaits) {
  constexpr std::chrono::milliseconds kLimit{2000};
  for (const char* program : {"exec yes", "while :; do printf .; done",
                              "trap ': >\"$0.hup\"' HUP\nwhile :; do :; done"}) {
    SCOPED_TRACE(program);
    WriteViewer(home_, std::string(": >\"$0.started\"\n") + program);
    const auto result = Run({"--exec", "-e", "key F1", "--max-ms", std::to_string(kLimit.count())});
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_THAT(LastLine(home_.Read("events.jsonl")), HasSubstr(R"("reason":"timeout")"));
    const auto stopped = std::filesystem::last_write_time(Log());
    const std::chrono::duration<double> ran =
        stopped - std::filesystem::last_write_time(home_.Path() / "tl.started");
    EXPECT_LT(ran, kLimit + os::kHangUpGrace)
        << "seconds from the program's start to the run's stop";
    // Killed before its handler ran, it left no mark: ended at once.
    const auto hungUp = home_.Path() / "tl.hup";
    if (std::filesystem::exists(hungUp)) {
      const std::chrono::duration<double> outlived =
          stopped - std::filesystem::last_write_time(hungUp);
      EXPECT_LT(outlived, os::kHangUpGrace / 2) << "seconds from the hang-up to the run's stop";
    }
  }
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

// The log's events of a kind, in order.
std::vector<nlohmann::json> EventsOf(const std::string& log, std::string_view kind) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["ev"] == kind) events.push_back(std::move(event));
  }
  return events;
}

// The log tells what the script did, what it changed and how the save went:
// also why, when another program holds the data file's save lock.
TEST(TivrosetRunLog, HoldsEachStepTheFieldChangeAndTheSave) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by another" : "saved");
    testing::ScratchDirectory home;
    testing::CopyHome(home);
    const std::string data = home.File("tivro.dat");
    const int lock = held ? ::open(data.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (held) {
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    }
    const auto result = RunRunner({"--home", home.Path().string(), "--log", home.File("log"), "-e",
                                   "key F5", "-e", "type ab", "-e", "key Enter", "-e", "key S"});
    if (lock >= 0) ::close(lock);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string log = home.Read("log");

    std::vector<std::string> steps;
    std::uint64_t last = 0;
    for (const auto& step : EventsOf(log, "step")) {
      steps.push_back(step["step"]);
      EXPECT_GE(step["t"].get<std::uint64_t>(), last);
      last = step["t"];
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"key F5", "type a", "type b", "key Enter", "key S"}));
    auto fields = EventsOf(log, "field");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_GT(fields[0]["t"].get<std::uint64_t>(),
              EventsOf(log, "step")[3]["t"].get<std::uint64_t>());
    fields[0].erase("t");
    EXPECT_EQ(fields[0], nlohmann::json::parse(
                             R"({"ev":"field","row":4,"key":"F5","old":"SCAN","new":"SCANab"})"));
    const auto saves = EventsOf(log, "save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["path"], data);
    EXPECT_EQ(saves[0]["outcome"], held ? "failed" : "saved");
    if (held) {
      EXPECT_EQ(saves[0]["number"], 70);
      EXPECT_EQ(saves[0]["cause"], "saved-by-another");
      EXPECT_THAT(saves[0]["detail"].get<std::string>(), HasSubstr("permission denied"));
    } else {
      EXPECT_FALSE(saves[0].contains("cause"));
    }
  }
}

}  // namespace
}  // namespace tivro
