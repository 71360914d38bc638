#include "hosts/sdl/sdl_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/pty_session.h"
#include "hosts/sdl/offscreen_driver.h"
#include "pc/machine.h"
#include "support/environment_variable.h"
#include "support/scratch_directory.h"
#include "support/synthetic_input.h"

namespace tivro::sdl {
namespace {

os::CommandLine ShellCommand(const std::string& script) {
  return os::CommandLine{"sh", {"-c", script}, "sh -c " + script};
}

std::vector<std::string> ReadAllKeys(pc::Machine& machine) {
  std::vector<std::string> keys;
  for (std::string key = machine.ReadKey(); !key.empty(); key = machine.ReadKey()) {
    keys.push_back(key);
  }
  return keys;
}

// A window drawn into memory, showing the text screen that help leaves.
class SdlHostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* why = testing::NoOffscreenDriver()) GTEST_SKIP() << why;
    ASSERT_TRUE(host_.OpenWindow()) << "the offscreen driver opened no window: " << SDL_GetError();
    machine_.Video().Locate(12, 31);
    machine_.Video().Print("Lade Hilfedatei ...\r\n");
  }

  // What a user does to the window: a typed letter, a function key, Alt+Enter
  // and a click.
  static void PushUserInput() {
    synthetic::PushText("a");
    synthetic::PushKeyDown("F1");
    synthetic::PushKeyDown("Return", KeyModifiers{.alt = true});
    synthetic::PushMouseButton(1, true, 20, 20);
  }

  SdlHost host_{"tivroset test", "offscreen"};
  pc::Machine machine_{host_};
};

TEST_F(SdlHostWindow, InputReachesTheFrontEndWhenNoProgramRuns) {
  PushUserInput();
  EXPECT_EQ(ReadAllKeys(machine_), (std::vector<std::string>{"a", std::string("\0;", 2)}));
  EXPECT_EQ(machine_.Mouse().ButtonBits(), pc::kLeftButton);
}

TEST_F(SdlHostWindow, InputWhileAProgramRunsIsDropped) {
  for (const std::string script : {"exit 3", "sleep 0.1; exit 3"}) {
    SCOPED_TRACE(script);
    machine_.Keyboard().Push(pc::Key{'x', 0x2D});        // typed before: stays
    machine_.Mouse().SetButton(pc::kRightButton, true);  // the click that asked for help
    PushUserInput();
    EXPECT_EQ(host_.Run(machine_, ShellCommand(script), pc::RunMode::kComeBack), 3);
    EXPECT_EQ(ReadAllKeys(machine_), std::vector<std::string>{"x"});
    EXPECT_EQ(machine_.Mouse().ButtonBits(), 0);
    EXPECT_FALSE(machine_.LeaveRequested());
  }
}

// Keys and typed text reach the program as a terminal sends them, and its
// output is on the text screen when it ends.
TEST_F(SdlHostWindow, KeysAndTextReachAProgramOnTheConsole) {
  synthetic::PushText("\xC3\xA4");  // typed before the program reads: the terminal keeps it
  synthetic::PushKeyDown("L", KeyModifiers{.alt = true});
  synthetic::PushKeyDown("Return");
  EXPECT_EQ(host_.Run(machine_, ShellCommand("read x; printf '[%s]' \"$x\" | od -An -c"),
                      pc::RunMode::kComeBack),
            0);
  std::string screen;
  for (const pc::TextCell& cell : machine_.Video().TextScreen()) screen += cell.character;
  EXPECT_NE(screen.find("[ 303 244 033   l   ]"), std::string::npos) << screen;
  EXPECT_FALSE(machine_.LeaveRequested());
}

// Closing hangs the program up; one that ignores the hang-up is killed after
// the grace time. Then the front end is asked to leave.
TEST_F(SdlHostWindow, ClosingTheWindowWhileAProgramRunsEndsItAndLeaves) {
  testing::ScratchDirectory scratch;
  const std::string ready = scratch.File("ready");
  const struct {
    std::string script;
    int code;
  } cases[] = {
      {"touch '" + ready + "'; sleep 5", 128 + 1},
      {"trap '' HUP; touch '" + ready + "'; sleep 5", 128 + 9},
      {"touch '" + ready + "'; yes Flut", 128 + 1},  // the window keeps its turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::filesystem::remove(ready);
    pc::Machine machine(host_);
    // Closed once the program is under way and has set its trap: it marks that.
    std::chrono::steady_clock::time_point closedAt;
    std::thread closer([&] {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      closedAt = std::chrono::steady_clock::now();
      synthetic::PushWindowClose();
    });
    EXPECT_EQ(host_.Run(machine, ShellCommand(c.script), pc::RunMode::kComeBack), c.code);
    const auto ended = std::chrono::steady_clock::now();
    closer.join();
    EXPECT_TRUE(std::filesystem::exists(ready)) << "the program never marked its start";
    EXPECT_LT(ended - closedAt, os::kHangUpGrace + std::chrono::seconds(1));  // within the grace
    EXPECT_TRUE(machine.LeaveRequested());
  }
}

TEST_F(SdlHostWindow, MissingProgramComesBackWithNotFound) {
  EXPECT_EQ(
      host_.Run(machine_, os::CommandLine{"tivro-no-such-program", {}, "tivro-no-such-program"},
                pc::RunMode::kComeBack),
      os::kNotFoundStatus);
}

// While a program has the cursor on, the window shows it lit and dark in
// turn. Once it has shown both, Enter ends the program; a cursor that never
// blinks leaves it to end by itself after two seconds.
TEST_F(SdlHostWindow, TheConsoleCursorBlinks) {
  bool lit = false;
  bool dark = false;
  host_.SetPresentHook([&](pc::Machine&, const pc::ScreenImage& picture) {
    if (picture.height != pc::Vga::kTextRows * pc::Vga::kCellHeight) return;
    // Scan line 13 of the cursor's cell, row 5 and column 5, where a blank shows black.
    const bool underline =
        picture.indices[(4 * pc::Vga::kCellHeight + 13) * pc::Vga::kWidth + 4 * 8] != 0;
    (underline ? lit : dark) = true;
    if (lit && dark) synthetic::PushKeyDown("Return");
  });
  EXPECT_EQ(
      host_.Run(machine_, ShellCommand("printf '\\033[5;5H'; timeout --foreground 2 head -n 1"),
                pc::RunMode::kComeBack),
      0);
  EXPECT_TRUE(lit);
  EXPECT_TRUE(dark);
}

// The messages are on the window's text screen. Those since the last
// program, which tell why the front end ended, go to standard error when the
// window closes; with TIVRO_DEBUG=1 every one at once.
TEST(SdlHostMessages, OnlyThoseSinceTheLastProgramReachStandardError) {
  for (const char* debug : {"0", "1"}) {
    SCOPED_TRACE(debug);
    const testing::EnvironmentVariable variable("TIVRO_DEBUG", debug);
    ::testing::internal::CaptureStderr();
    bool opened = false;
    {
      SdlHost host{"tivroset test", "offscreen"};
      opened = host.OpenWindow();
      pc::Machine machine{host};
      machine.Print("Lade Hilfedatei ...\r\n");
      if (opened) host.Run(machine, ShellCommand("exit 0"), pc::RunMode::kComeBack);
      machine.Print("Datendatei fehlt !\r\n");
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (const char* why = testing::NoOffscreenDriver()) GTEST_SKIP() << why;
    ASSERT_TRUE(opened) << "the offscreen driver opened no window";
    EXPECT_THAT(err, ::testing::HasSubstr("Datendatei fehlt !\n"));
    EXPECT_EQ(err.find("Lade Hilfedatei") != std::string::npos, std::string_view(debug) == "1");
  }
}

// The window opens with no thread beside the program's own: with a second
// thread every stream call takes its lock, and Xlib reads its compose table a
// character at a time while SDL's keyboard starts (the window mapped a quarter
// later).
TEST(SdlHostStart, OpensTheWindowWithoutAThreadOfItsOwn) {
  if (const char* why = testing::NoOffscreenDriver()) GTEST_SKIP() << why;
  const auto threads = [] {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
  };
  const auto before = threads();
  SdlHost host{"tivroset test", "offscreen"};
  ASSERT_TRUE(host.OpenWindow()) << "the offscreen driver opened no window";
  EXPECT_LE(threads(), before);
}

}  // namespace
}  // namespace tivro::sdl
