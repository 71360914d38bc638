/*
 * Checks the headless script language and the runner that feeds its steps to a front end without a
 * window. The script tests work on the parser alone: text to steps, steps back to text, and
 * refusals. The others go through a fixture whose runner logs into memory; each passes a small
 * lambda as the front end, whose calls on the machine move the virtual clock and let the script's
 * steps in. A run ends when the lambda returns or throws, or when the host stops it, and the tests
 * then read the exit status, the end reason and the log.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "hosts/headless/runner.h"
#include "kit/mouse.h"
#include "os/png_image.h"
#include "pc/current_machine.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using namespace headless;
using ::testing::HasSubstr;

// One line must give exactly one step, and every field listed in a case is compared, so a step
// must also leave the fields it has no use for at their defaults.
TEST(Script, ParsesEveryKindOfStep) {
  struct Case {
    std::string line;
    StepKind kind;
    pc::Key key = {};
    int x = 0, y = 0;
    // The left button is also what a step without any button must carry, key and wait steps
    // included.
    pc::MouseButtonBit button = pc::kLeftButton;
    std::uint32_t milliseconds = 0;
    std::string file = {};
    bool wheelUp = false;
    int turns = 0;
  };
  // Names are matched without regard to case ("key f12", "wheel Down"), and outer blanks and a CR
  // are dropped. Alt+Y and "ext 21" are the same key, {0, 21}. A character given as UTF-8 arrives
  // as its code page 437 byte, so the two bytes C3 A4 become 0x84.
  const Case cases[] = {
      {"key F1", StepKind::kKey, {0, 59}},
      {"key F10", StepKind::kKey, {0, 68}},
      {"key F11", StepKind::kKey, {0, 133}},
      {"key f12", StepKind::kKey, {0, 134}},
      {"key Esc", StepKind::kKey, {27, 1}},
      {"key Enter", StepKind::kKey, {13, 28}},
      {"key Backspace", StepKind::kKey, {8, 14}},
      {"key Tab", StepKind::kKey, {9, 15}},
      {"key Space", StepKind::kKey, {32, 57}},
      {"key Left", StepKind::kKey, {0, 75}},
      {"key Right", StepKind::kKey, {0, 77}},
      {"key Up", StepKind::kKey, {0, 72}},
      {"key Down", StepKind::kKey, {0, 80}},
      {"key Home", StepKind::kKey, {0, 71}},
      {"key End", StepKind::kKey, {0, 79}},
      {"key PgUp", StepKind::kKey, {0, 73}},
      {"key PgDn", StepKind::kKey, {0, 81}},
      {"key Insert", StepKind::kKey, {0, 82}},
      {"key Delete", StepKind::kKey, {0, 83}},
      {"key Alt+A", StepKind::kKey, {0, 30}},
      {"key Alt+L", StepKind::kKey, {0, 38}},
      {"key Alt+Y", StepKind::kKey, {0, 21}},
      {"key alt+z", StepKind::kKey, {0, 44}},
      {"key ext 21", StepKind::kKey, {0, 21}},
      {"key code 255", StepKind::kKey, {255, 0}},
      {"key S", StepKind::kKey, {'S', 0}},
      {"key ?", StepKind::kKey, {'?', 0}},
      {"key #", StepKind::kKey, {'#', 0}},
      {"key \xC3\xA4", StepKind::kKey, {0x84, 0}},
      {"  key Esc  \r", StepKind::kKey, {27, 1}},
      {"move 639 479", StepKind::kMove, {}, 639, 479},
      {"down right", StepKind::kDown, {}, 0, 0, pc::kRightButton},
      {"up middle", StepKind::kUp, {}, 0, 0, pc::kMiddleButton},
      {"click left 552 430", StepKind::kClick, {}, 552, 430, pc::kLeftButton},
      {"wait 300", StepKind::kWait, {}, 0, 0, pc::kLeftButton, 300},
      {"wheel up", StepKind::kWheel, {}, 0, 0, pc::kLeftButton, 0, "", true, 1},
      {"wheel Down 12", StepKind::kWheel, {}, 0, 0, pc::kLeftButton, 0, "", false, 12},
      {"shot shots/main screen.png",
       StepKind::kShot,
       {},
       0,
       0,
       pc::kLeftButton,
       0,
       "shots/main screen.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto steps = ParseScript(c.line);
    ASSERT_EQ(steps.size(), 1u);
    const Step& step = steps[0];
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.key.character, c.key.character);
    EXPECT_EQ(step.key.scan, c.key.scan);
    EXPECT_EQ(step.x, c.x);
    EXPECT_EQ(step.y, c.y);
    EXPECT_EQ(step.button, c.button);
    EXPECT_EQ(step.milliseconds, c.milliseconds);
    EXPECT_EQ(step.file, c.file);
    EXPECT_EQ(step.wheelUp, c.wheelUp);
    EXPECT_EQ(step.turns, c.turns);
  }
}

TEST(Script, TypesEachCharacterAsOneKeyAndSkipsComments) {
  // The literal is split before the "e" because a hex escape takes every hex digit that follows:
  // "\x9Fe" would be read as one number. The same holds for the expected text below.
  const auto steps = ParseScript(
      "# start\n\ntype Gr\xC3\xBC\xC3\x9F"
      "e ;|\r\n  # done\nkey Esc");
  std::string typed;
  for (const auto& step : steps) {
    if (step.line == 3) typed += static_cast<char>(step.key.character);
  }
  EXPECT_EQ(typed,
            "Gr\x81\xE1"
            "e ;|");
  // Eight typed characters, the blank among them, and the Esc key; the two comments and the empty
  // line give no step.
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps.back().line, 5);
  EXPECT_EQ(steps.back().key.character, 27);
}

// The log writes each step in the script's words: read again, they make the
// same step, keys of every kind and a typed blank included.
TEST(Script, StepTextMakesTheSameStepAgain) {
  // The first 14 lines give one key each, "type a \xC3\xBC" gives three steps (a, blank, u umlaut)
  // and the last eight lines one each, 25 in all. The fixed indices at the end of the test, 6 for
  // "ext 21" and 15 for the typed blank, depend on this order.
  const auto steps = ParseScript(
      "key F1\nkey f12\nkey Esc\nkey Space\nkey Delete\nkey Alt+Y\nkey ext 21\nkey ext 200\n"
      "key code 255\nkey code 1\nkey code 32\nkey S\nkey #\nkey \xC3\xA4\n"
      "type a \xC3\xBC\n"
      "move 639 479\ndown right\nup middle\nclick left 552 430\nwait 300\nwheel up\n"
      "wheel Down 12\nshot shots/main screen.png");
  ASSERT_EQ(steps.size(), 25u);
  for (const Step& step : steps) {
    const std::string text = StepText(step);
    SCOPED_TRACE(text);
    const auto again = ParseScript(text);
    ASSERT_EQ(again.size(), 1u);
    // The typed flag is compared as well, so a typed blank may not come back as a key step for
    // character 32.
    const auto fields = [](const Step& s) {
      return std::tuple(s.kind, s.key.character, s.key.scan, s.x, s.y, s.button, s.milliseconds,
                        s.file, s.wheelUp, s.turns, s.typed);
    };
    EXPECT_EQ(fields(again[0]), fields(step));
  }
  EXPECT_EQ(StepText(steps[6]), "key Alt+Y");  // the name, not the number
  // Two blanks: one separates the word from its text, the other is the text.
  EXPECT_EQ(StepText(steps[15]), "type  ");
}

TEST(Script, RefusesBadLinesWithNumberAndReason) {
  struct Case {
    std::string script;
    int line;
    std::string reason;
  };
  const Case cases[] = {
      {"key Esc\njump 1", 2, "unknown step 'jump'"},
      {"key", 1, "key needs a name"},
      {"key Foo", 1, "unknown key 'Foo'"},
      {"key Alt+1", 1, "unknown key"},
      {"key code 0", 1, "unknown key"},
      {"key ext 256", 1, "unknown key"},
      {"# x\nmove 640 0", 2, "not a position"},
      {"move 1", 1, "expected move X Y"},
      {"click both 1 1", 1, "unknown button 'both'"},
      {"down", 1, "expected down BUTTON"},
      {"wait -1", 1, "not a number of milliseconds"},
      {"wait 1s", 1, "not a number of milliseconds"},
      {"type", 1, "type needs a text"},
      {"type \xE2\x82\xAC", 1, "code page 437"},
      {"shot   ", 1, "shot needs a file name"},
      {"wheel", 1, "expected wheel up|down [N]"},
      {"wheel left", 1, "unknown wheel direction 'left'"},
      {"wheel up 0", 1, "not a number of turns from 1 to 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Only a ScriptError is caught; an exception of another type leaves the test body and fails
    // the test.
    try {
      ParseScript(c.script);
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_THAT(error.what(), HasSubstr("line " + std::to_string(c.line) + ": "));
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

// A headless run that logs into memory.
class Headless : public ::testing::Test {
 protected:
  // May be called again within a test: emplace destroys the old runner before it makes the new
  // one. The log is not cleared, so it then holds the events of both runs. The log stream and
  // quiet flag of the given options are overwritten.
  void Start(std::string_view script, Options options = {}) {
    options.logStream = &log_;
    options.quiet = true;
    runner_.emplace(ParseScript(script), options);
  }
  pc::Machine& Pc() { return runner_->Pc(); }
  std::uint64_t Now() { return runner_->Backend().Milliseconds(); }

  // Parses the log line by line; a line that is not valid JSON throws and so fails the test.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> events;
    std::istringstream lines(log_.str());
    for (std::string line; std::getline(lines, line);)
      events.push_back(nlohmann::json::parse(line));
    return events;
  }

  // Declared before the runner, which is given its address, so that it is destroyed after it.
  std::ostringstream log_;
  std::optional<Runner> runner_;
};

TEST_F(Headless, ClockCountsTicksAt18Point2Hertz) {
  Start("");
  std::vector<std::uint32_t> ticks;
  const int status = runner_->Run([&] {
    // Waits are cut to whole ticks: 0.3 s is 5.46 ticks and gives 5, 0.5 s is 9.1 and gives 9,
    // hence 14 in all. At 18.2 Hz these take 274.7 and 494.5 ms, which the clock counts as 275 and
    // 495.
    Pc().Wait(0.3);
    ticks.push_back(Pc().Ticks());
    Pc().Wait(0.5);
    ticks.push_back(Pc().Ticks());
    Pc().Tone(100, 1);  // a tone sounds while the program goes on
    ticks.push_back(Pc().Ticks());
    Pc().ReadKey();  // an empty read is 1 ms
    // The clock's reading leaves the run as its exit status.
    return static_cast<int>(Now());
  });
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{5, 14, 14}));
  EXPECT_EQ(status, 275 + 495 + 1);
  // There is no end reason, since the front end returned by itself and the host did not stop it.
  EXPECT_FALSE(runner_->EndReason().has_value());
}

TEST_F(Headless, StepsComeInAfterTwoEmptyReadsEach) {
  Start("key a\nwait 100\nkey Alt+L");
  std::vector<std::string> reads;
  std::vector<std::uint64_t> times;
  const int status = runner_->Run([&]() -> int {
    for (;;) {
      reads.push_back(Pc().ReadKey());
      if (!reads.back().empty()) times.push_back(Now());
    }
  });
  // Guards the iterator range and the index from the end used below.
  ASSERT_GE(reads.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(reads.begin(), reads.begin() + 6),
            (std::vector<std::string>{"", "", "a", "", "", ""}));
  // An extended key is read as a NUL and its scan code, here 38 or '&' for Alt+L; the explicit
  // length keeps the NUL from ending the string.
  EXPECT_EQ(reads[reads.size() - 2], std::string("\0&", 2));  // the read that stops never returns
  EXPECT_EQ(reads.back(), "");
  ASSERT_EQ(times.size(), 2u);
  EXPECT_GE(times[1] - times[0], 100u);
  EXPECT_EQ(status, 0);  // steps used up, as tivroset-run documents it
  EXPECT_EQ(runner_->EndReason(), StopReason::kScriptEnd);
  EXPECT_EQ(Events().back(),
            (nlohmann::json{{"t", Now()}, {"ev", "end"}, {"reason", "script-end"}}));
}

TEST_F(Headless, ClickReleasesOnceTheFrontEndHasPolledIt) {
  Start("click right 100 200\nmove 5 6\ndown left\nup left");
  std::vector<std::string> seen;
  runner_->Run([&]() -> int {
    for (;;) {
      std::int16_t left, middle, right, x = 0, y = 0;
      MouseStatus(left, middle, right, x, y);
      // A pressed button reads as -1 and the two numbers are written without a gap: "0-1" is right
      // alone, "-10" left alone. Each press must be seen by exactly one poll.
      if (left || right) seen.push_back(fmt::format("{}{} {},{}", left, right, x, y));
      // Two empty reads are what a step waits for, so the polls keep pace with the script and
      // "down" and "up" do not both fall between two of them.
      Pc().ReadKey();
      Pc().ReadKey();
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0-1 100,200", "-10 5,6"}));
}

TEST_F(Headless, LogsEveryEventWithItsTimeFirst) {
  Start("");
  const int status = runner_->Run([&] {
    Pc().SetMode(pc::VideoMode::kGraphics);
    Pc().Tone(100, 1);
    Pc().Print("gel\x94scht\r\n");
    std::int16_t status = 0, buttons = 0;
    MouseReset(status, buttons);
    Pc().RunCommand("tl /h/tivro.txt  382");
    // Without command execution this returns 0, which becomes the logged exit code and the status
    // of the run.
    const int code = Pc().RunProgramInPlace("vurn.exe");
    Pc().NoteError(54);
    Pc().NoteExit(code);
    return code;
  });
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected{
      R"({"t":0,"ev":"mode","mode":"graphics"})",
      R"({"t":0,"ev":"tone","hz":100,"ticks":1})",
      R"({"t":0,"ev":"print","text":"gelöscht\r\n"})",
      R"({"t":0,"ev":"mouse","fn":0})",
      R"({"t":0,"ev":"run","cmd":"tl /h/tivro.txt  382"})",
      R"({"t":0,"ev":"handover","cmd":"vurn.exe"})",
      R"({"t":0,"ev":"error","number":54})",
      R"({"t":0,"ev":"exit","code":0})",
  };
  // Compared as raw text, because a parsed JSON object sorts its keys and would hide the order of
  // the fields.
  std::istringstream lines(log_.str());
  std::vector<std::string> logged;
  for (std::string line; std::getline(lines, line);) logged.push_back(line);
  EXPECT_EQ(logged, expected);
}

TEST_F(Headless, NoMachineStaysAttachedOnAnyWayOut) {
  Start("");
  EXPECT_THROW(runner_->Run([]() -> int { throw std::runtime_error("lost"); }), std::runtime_error);
  EXPECT_FALSE(pc::PcAttached());
  // The same runner is used again, so the exception before must have left it able to attach its
  // machine anew.
  runner_->Run([&]() -> int {
    EXPECT_EQ(&pc::ThePc(), &Pc());
    for (;;) Pc().ReadKey();  // the script is used up: the runner stops it
  });
  EXPECT_FALSE(pc::PcAttached());
}

TEST_F(Headless, TimeLimitStopsAFrontEndThatNeverIdles) {
  Options options;
  options.timeLimitMs = 5000;
  Start("wait 100000", options);
  const int status = runner_->Run([&]() -> int {
    // No key is ever read here, so the limit has to take effect within the timed waits.
    for (;;) Pc().Wait(1.0);
  });
  EXPECT_EQ(status, 3);  // time limit, as tivroset-run documents it
  EXPECT_EQ(runner_->EndReason(), StopReason::kTimeout);
  const auto end = Events().back();
  EXPECT_EQ(end["reason"], "timeout");
  // Not an exact time, as the clock moves on by whole waits and may pass the limit.
  EXPECT_GE(end["t"].get<int>(), 5000);
}

TEST_F(Headless, ExecutesCommandsOnlyWhenAskedAndNeverLeavesInPlace) {
  testing::ScratchDirectory scratch;
  scratch.Write("seven", "#!/bin/sh\nexit 7\n");
  std::filesystem::permissions(scratch.Path() / "seven", std::filesystem::perms::owner_all);
  const std::string program = scratch.File("seven");
  for (const bool execute : {false, true}) {
    SCOPED_TRACE(execute);
    Options options;
    options.executeCommands = execute;
    Start("", options);
    std::vector<int> codes;
    runner_->Run([&] {
      codes.push_back(Pc().RunProgramInPlace(program));
      // That this line is reached shows that the program run in place came back. 127 is the
      // shell's status for a command it cannot find.
      codes.push_back(Pc().RunCommand("tivro-no-such-program"));
      return 0;
    });
    EXPECT_EQ(codes, (execute ? std::vector<int>{7, 127} : std::vector<int>{0, 0}));
  }
}

TEST_F(Headless, ScreenshotIsTheIndexedFramebuffer) {
  testing::ScratchDirectory scratch;
  Options options;
  options.screenshotDirectory = scratch.Slashed();
  Start("shot screen.png", options);
  runner_->Run([&]() -> int {
    Pc().SetMode(pc::VideoMode::kGraphics);
    // 0x3F sets all six colour bits, which makes entry 12 white; the pixels must still hold the
    // index 12, not a colour.
    Pc().Video().SetPaletteEntry(12, 0x3F);
    // Both corners belong to the box, so this fills a single pixel and its right neighbour stays
    // 0.
    Pc().Video().FillBox(10, 20, 10, 20, 12);
    std::int16_t x = 10, y = 20;
    // This counter is global and may hold what an earlier test left, so it is set before the
    // pointer is shown. The pointer is put on the filled pixel, yet the picture is expected
    // without it.
    cursorShown = 0;
    MouseShow();
    MouseSetPosition(x, y);
    for (;;) Pc().ReadKey();
  });
  const auto png = os::ReadPng(scratch.File("screen.png"));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  ASSERT_TRUE(png.indexed);
  ASSERT_GE(png.palette.size(), 16u);
  // Pixels lie row by row, so (10, 20) is at 20 * 640 + 10 = 12810.
  EXPECT_EQ(png.indices[20 * 640 + 10], 12);
  EXPECT_EQ(png.indices[20 * 640 + 11], 0);
  EXPECT_EQ(png.palette[12], (os::Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(png.palette[6], (os::Rgb{0xAA, 0x55, 0x00}));
}

TEST_F(Headless, ShotThatCannotBeWrittenStopsTheRunWithAnError) {
  Start("shot /nonexistent-dir/screen.png");
  ::testing::internal::CaptureStderr();
  const int status = runner_->Run([&]() -> int {
    for (;;) Pc().ReadKey();
  });
  // The message must reach stderr although the fixture runs quietly.
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("/nonexistent-dir/screen.png"));
  EXPECT_EQ(status, 4);  // the run failed, as tivroset-run documents it
  EXPECT_EQ(Events().back()["reason"], "error");
}

}  // namespace
}  // namespace tivro
