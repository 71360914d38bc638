/*
 * Drives an offscreen window with synthetic input and checks what arrives in the machine's
 * keyboard queue and mouse state. The fixture pairs a host with a machine built on it. A test
 * pushes events and then either polls the machine directly or first runs a shell command through
 * the host. Events still waiting when the command runs are discarded, but keys already queued in
 * the machine survive.
 */
#include "services/platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/platform/machine.h"
#include "support/synthetic_input.h"

namespace tivro::pc {
namespace {

CommandLine ShellCommand(const std::string& script) {
  return CommandLine{"sh", {"-c", script}, "sh -c " + script};
}

// An empty string from ReadKey means that no key is waiting, so this leaves the queue empty for
// the next check.
std::vector<std::string> ReadAllKeys(Machine& machine) {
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
    if (!host_.OpenWindow()) GTEST_SKIP() << "SDL has no offscreen video driver here";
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

  // The host comes first because machine_ is built from it, and members are initialised in order
  // of declaration.
  SdlHost host_{"tivroset test", "offscreen"};
  Machine machine_{host_};
};

TEST_F(SdlHostWindow, InputReachesTheFrontEndWhenNoProgramRuns) {
  PushUserInput();
  // F1 arrives as a NUL and a semicolon. The length 2 is given because a plain literal would end
  // at the NUL. Alt+Enter adds no key.
  EXPECT_EQ(ReadAllKeys(machine_), (std::vector<std::string>{"a", std::string("\0;", 2)}));
  EXPECT_EQ(machine_.Mouse().ButtonBits(), kLeftButton);
}

TEST_F(SdlHostWindow, InputWhileAProgramRunsIsDropped) {
  // One script ends at once, the other lasts long enough for input to be handled during the run.
  for (const std::string script : {"exit 3", "sleep 0.1; exit 3"}) {
    SCOPED_TRACE(script);
    machine_.Keyboard().Push(Key{'x', 0x2D});        // typed before: stays
    machine_.Mouse().SetButton(kRightButton, true);  // the click that asked for help
    PushUserInput();
    EXPECT_EQ(host_.Run(machine_, ShellCommand(script), RunMode::kComeBack), 3);
    EXPECT_EQ(ReadAllKeys(machine_), std::vector<std::string>{"x"});
    EXPECT_EQ(machine_.Mouse().ButtonBits(), 0);
    EXPECT_FALSE(machine_.LeaveRequested());
  }
}

TEST_F(SdlHostWindow, ClosingTheWindowWhileAProgramRunsLeavesAfterwards) {
  synthetic::PushWindowClose();
  // The shell ends itself with signal 15, which the run reports as 128 + 15 = 143.
  EXPECT_EQ(host_.Run(machine_, ShellCommand("sleep 0.05; kill -TERM $$"), RunMode::kComeBack),
            128 + 15);
  EXPECT_TRUE(machine_.LeaveRequested());
}

TEST_F(SdlHostWindow, MissingProgramComesBackWithNotFound) {
  EXPECT_EQ(host_.Run(machine_, CommandLine{"tivro-no-such-program", {}, "tivro-no-such-program"},
                      RunMode::kComeBack),
            kNotFoundStatus);
}

}  // namespace
}  // namespace tivro::pc
