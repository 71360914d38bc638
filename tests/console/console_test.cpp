// Programs on the console, run through the headless host: what they write
// becomes text cells, the steps after their start reach them as keys, and
// however they end, the run goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "console/pty_session.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/script.h"
#include "os/png_image.h"
#include "pc/current_machine.h"
#include "support/exit_of_child.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using headless::Runner;
using headless::StopReason;

class Console : public ::testing::Test {
 protected:
  // A shell script in the scratch directory; its path.
  std::string Program(const std::string& name, const std::string& body) {
    scratch_.Write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(scratch_.Path() / name, std::filesystem::perms::owner_all);
    return scratch_.File(name);
  }

  // Runs the program on the console with the steps; gives the run's status.
  int Run(const std::string& program, std::string_view steps = "",
          std::uint64_t timeLimitMs = 60'000) {
    headless::Options options;
    options.executeCommands = true;
    options.quiet = true;
    options.logStream = &log_;
    options.timeLimitMs = timeLimitMs;
    runner_ = std::make_unique<Runner>(headless::ParseScript(steps), options);
    return runner_->Run([&] {
      before_(runner_->Pc());
      return runner_->Pc().RunCommand(program);
    });
  }

  const pc::Vga& Video() { return runner_->Pc().Video(); }
  pc::TextCell Cell(int row, int column) {
    return Video().TextScreen()[row * pc::Vga::kTextColumns + column];
  }
  std::string Row(int row) {
    std::string text;
    for (int column = 0; column < pc::Vga::kTextColumns; ++column) {
      text += static_cast<char>(Cell(row, column).character);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::vector<nlohmann::json> Events(std::string_view kind) const {
    std::vector<nlohmann::json> events;
    std::istringstream lines(log_.str());
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line);
      if (event["ev"] == kind) events.push_back(std::move(event));
    }
    return events;
  }

  testing::ScratchDirectory scratch_;
  std::ostringstream log_;
  std::unique_ptr<Runner> runner_;
  std::function<void(pc::Machine&)> before_ = [](pc::Machine&) {};
};

TEST_F(Console, OutputBecomesCellsOfCodePage437WithTextAttributes) {
  const std::string program = Program("cells",
                                      "printf '\\033[2J\\033[H'\n"
                                      "printf '\\033[31mR\\033[44mB\\033[0m'\n"
                                      "printf '\\033[1;32mG\\033[0;7mV\\033[0m'\n"
                                      "printf '\\033[38;5;226mX\\033[38;2;0;0;170mY\\033[0m'\n"
                                      "printf '\\033[3;10H\\303\\251\\342\\202\\254'\n"
                                      "printf '\\346\\274\\242\\303\\244\\342\\224\\217'\n"
                                      "printf '\\007'\n"
                                      "printf '\\033[5;1H\\033[1;33;45mZ\\033[0m\\033[10;20H'\n");
  before_ = [](pc::Machine& pc) { pc.Print("alter Text"); };
  EXPECT_EQ(Run(program), 0);
  const struct {
    const char* what;
    int row, column;
    std::uint8_t character, attribute;
  } cases[] = {
      {"ANSI red is attribute red", 0, 0, 'R', 0x04},
      {"ANSI blue is attribute blue", 0, 1, 'B', 0x14},
      {"bold brightens", 0, 2, 'G', 0x0A},
      {"reverse swaps", 0, 3, 'V', 0x70},
      {"256 colours: the nearest of 16", 0, 4, 'X', 0x0E},
      {"RGB: the nearest of 16", 0, 5, 'Y', 0x01},
      {"the clear erased what was there", 0, 6, ' ', 0x07},
      {"a character of code page 437", 2, 9, 0x82, 0x07},
      {"a close shape", 2, 10, 'E', 0x07},
      {"a wide character without a shape", 2, 11, '?', 0x07},
      {"the cell it covers", 2, 12, ' ', 0x07},
      {"after the wide one", 2, 13, 0x84, 0x07},
      {"a heavy corner as the light one", 2, 14, 0xDA, 0x07},
      {"a cursor move, bright on a background", 4, 0, 'Z', 0x5E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cell(c.row, c.column).character, c.character);
    EXPECT_EQ(Cell(c.row, c.column).attribute, c.attribute);
  }
  EXPECT_EQ(Video().CursorRow(), 10);
  EXPECT_EQ(Video().CursorColumn(), 20);
  EXPECT_EQ(Events("tone").size(), 1u);
  EXPECT_FALSE(Video().TextCursorShown());  // the cursor goes with the program
}

// Bright backgrounds show bright while the program runs; afterwards the
// attribute's bit 7 is the front end's blink bit again.
TEST_F(Console, BrightBackgroundsShowBrightWhileAProgramRuns) {
  const std::string shot = scratch_.File("bright.png");
  const std::string program =
      Program("bright", "printf '\\033[105mM\\033[0m\\033[1;33;7mR\\033[0m'; read x\n");
  EXPECT_EQ(Run(program, "shot " + shot + "\nkey Enter"), 0);
  EXPECT_EQ(Cell(0, 0).attribute, 0xD7);
  EXPECT_EQ(Cell(0, 1).attribute, 0xE0);
  const auto paper = [](const pc::ScreenImage& image, int column) {
    return image.indices[column * 8];  // the cell's top left pixel
  };
  const os::PngImage whileRunning = os::ReadPng(shot);
  EXPECT_EQ(whileRunning.indices[0], 13);
  EXPECT_EQ(whileRunning.indices[8], 14);
  EXPECT_EQ(paper(Video().Render(), 0), 5);
  EXPECT_EQ(paper(Video().Render(), 1), 6);
}

// A shot while the program waits: the cursor an underline in the colour of
// its cell's characters, steady.
TEST_F(Console, TheCursorIsAnUnderlineInItsCell) {
  const std::string shot = scratch_.File("cursor.png");
  EXPECT_EQ(Run(Program("cursor", "printf '\\033[10;20H\\033[33m-\\033[D'; read x\n"),
                "shot " + shot + "\nkey Enter"),
            0);
  const os::PngImage image = os::ReadPng(shot);
  ASSERT_EQ(image.height, 400);
  const auto pixel = [&](int line, int x) { return image.indices[(9 * 16 + line) * 640 + x]; };
  for (int x = 19 * 8; x < 20 * 8; ++x) {
    EXPECT_EQ(pixel(12, x), 0);
    EXPECT_EQ(pixel(13, x), 6);
    EXPECT_EQ(pixel(14, x), 6);
    EXPECT_EQ(pixel(15, x), 0);
  }
}

TEST_F(Console, StartsFromTheTextScreenAsTheFrontEndLeftIt) {
  const std::string program = Program("more", "printf 'weiter'\n");
  before_ = [](pc::Machine& pc) {
    pc.SetMode(pc::VideoMode::kText);
    pc.SetTextColours(14, 1);
    pc.Locate(12, 31);
    pc.Print("Lade Hilfedatei ...\r\n");
  };
  EXPECT_EQ(Run(program), 0);
  EXPECT_EQ(Row(11), std::string(30, ' ') + "Lade Hilfedatei ...");
  EXPECT_EQ(Cell(11, 30).attribute, 0x1E);
  EXPECT_EQ(Row(12), "weiter");

  // What the front end left scrolls up with the program's lines.
  EXPECT_EQ(Run(Program("lines", "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do echo $i; done\n")),
            0);
  EXPECT_EQ(Row(9), std::string(30, ' ') + "Lade Hilfedatei ...");
  EXPECT_EQ(Row(23), "14");
}

TEST_F(Console, StepsAfterTheStartAreKeysWhenTheProgramWaits) {
  const std::string program =
      Program("ask",
              "printf 'Name? '; read name; printf 'Hallo %s\\n' \"$name\"\n"
              "stty raw -echo; key=$(dd bs=3 count=1 2>/dev/null); stty sane\n"
              "printf '%s' \"$key\" | od -An -tx1 | tr -d ' \\n'; echo\n"
              "printf '%s %s %s\\n' \"$TERM\" \"$LINES\" \"$COLUMNS\"; stty size\n"
              "exit 5\n");
  EXPECT_EQ(Run(program, "type ab\xc3\xa4\nkey Enter\nkey F1"), 5);
  EXPECT_EQ(Row(0), "Name? ab\x84");
  EXPECT_EQ(Row(1), "Hallo ab\x84");
  EXPECT_EQ(Row(2), "1b4f50");
  EXPECT_EQ(Row(3), "xterm-256color 25 80");
  EXPECT_EQ(Row(4), "25 80");
  // Five waits of the program, 50 ms of virtual time each, whatever the machine's speed.
  const auto ends = Events("program-end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["code"], 5);
  EXPECT_EQ(ends[0]["t"], 250);
  EXPECT_EQ(ends[0]["cmd"], program);
}

// The mouse reaches a program as xterm reports (ESC [ M, then button, column
// and row, each plus 32) once it asks for them, and not at all before.
TEST_F(Console, MouseStepsAreReportsToAProgramThatAskedForThem) {
  const std::string reports =
      Program("mouse",
              "stty raw -echo; printf '\\033[?1000h'\n"
              "r=$(dd bs=6 count=1 2>/dev/null | od -An -tx1 | tr -d ' \\n')\n"
              "printf '\\033[?1000l'; stty sane; echo \"$r\"\n");
  const struct {
    const char* steps;
    const char* report;
  } cases[] = {
      {"click left 16 32", "1b5b4d202323"},
      {"down right\nup right", "1b5b4d224930"},  // where the driver had it: 320, 240
      {"move 639 479\nwheel up", "1b5b4d607039"},
      {"move 8 0\nwheel down 3", "1b5b4d612221"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(Run(reports, c.steps), 0);
    EXPECT_EQ(Row(0), c.report);
    EXPECT_EQ(runner_->Pc().Mouse().ButtonBits(), 0);
  }
  EXPECT_EQ(Run(Program("keys", "read x; echo \"[$x]\"\n"),
                "click left 16 32\nwheel up\ntype a\nkey Enter"),
            0);
  EXPECT_EQ(Row(1), "[a]");
}

TEST_F(Console, HowEverTheProgramEndsTheRunGoesOn) {
  const struct {
    const char* what;
    std::string body;
    int code;
    const char* lastRow;
  } cases[] = {
      {"exits at once", "exit 3\n", 3, "alt"},
      {"killed by a signal", "printf 'gleich'; kill -KILL $$\n", 128 + 9, "altgleich"},
      {"sleeps, which is no wait for input", "printf arbeite; sleep 0.2; exit 3\n", 3,
       "altarbeite"},
      {"floods a megabyte",
       "yes 'eine Zeile der Flut mit etwas Text darin' | head -c 1048576\n"
       "printf '\\nletzte Zeile\\n'\n",
       0, "letzte Zeile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    before_ = [](pc::Machine& pc) {
      pc.SetMode(pc::VideoMode::kText);
      pc.Locate(25, 1);
      pc.Print("alt");
    };
    EXPECT_EQ(Run(Program("end", c.body)), c.code);
    const int row = c.code == 0 ? 23 : 24;
    EXPECT_EQ(Row(row), c.lastRow);
    EXPECT_EQ(Events("program-end").back()["code"], c.code);
  }
}

TEST_F(Console, AProgramWaitingAfterTheLastStepOrNeverWaitingIsStopped) {
  EXPECT_EQ(Run(Program("waits", "printf 'bitte'; read x\n")),
            0);  // steps used up, as tivroset-run documents it
  EXPECT_EQ(Row(0), "bitte");
  EXPECT_EQ(runner_->EndReason(), StopReason::kScriptEnd);

  EXPECT_EQ(Run(Program("busy", "while :; do :; done\n"), "", 300),
            3);  // time limit, as tivroset-run documents it
  EXPECT_EQ(runner_->EndReason(), StopReason::kTimeout);
  EXPECT_TRUE(Events("program-end").empty());
}

// Where the descriptors beyond the terminal cannot be closed for the program
// (none may be numbered so high), it is not started at all. The terminal
// itself takes the place of standard input.
TEST(PtySession, ProgramThatWouldKeepTheFrontEndsFilesIsNotStarted) {
  const std::optional<int> status = testing::ExitOfChild([] {
    ::close(STDIN_FILENO);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = STDERR_FILENO + 1;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    try {
      return console::PtySession::Start("/bin/true", os::ParseCommandLine("true"), 25, 80) ? 1 : 0;
    } catch (...) {
      return 2;
    }
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tivro
