/*
 * Runs parsed command lines on a machine whose host records events instead of showing them. The
 * tests compare exit statuses, the arguments a program received and the text printed when no
 * program is found. ExecuteCommand hands back the status itself, while StartCommand returns an
 * object to be polled or waited on.
 */
#include "pc/command_processor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/host.h"
#include "support/null_host.h"
#include "support/scratch_directory.h"
#include "support/scripted_programs.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using os::ParseCommandLine;
using testing::ShellCommand;

class CommandProcessor : public ::testing::Test {
 protected:
  // Must stay declared before root_, whose initialiser asks it for the path.
  testing::ScratchDirectory scratch_;
  fs::path root_ = scratch_.Path();
};

TEST_F(CommandProcessor, PassesShellCharactersAsPlainArguments) {
  testing::NullMachine pc;
  const auto program = testing::ArgumentWriter(root_ / "echoargs", (root_ / "args").string(), 3);
  // Split at blanks alone, this gives nine arguments, from a;b to &, and the program writes one to
  // a line.
  const std::string line =
      program.string() + " a;b | c $(touch " + (root_ / "pwned").string() + ") `id` >x &";
  const int status = pc::ExecuteCommand(pc.machine, ParseCommandLine(line), pc::RunMode::kComeBack);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(scratch_.Read("args"),
            "a;b\n|\nc\n$(touch\n" + (root_ / "pwned").string() + ")\n`id`\n>x\n&\n");
  // A shell would have run the touch and created this file.
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

TEST_F(CommandProcessor, StartCommandReportsAMissingProgramAtOnce) {
  testing::NullMachine pc;
  auto missing = pc::StartCommand(pc.machine, ParseCommandLine("tivro-no-such-program x"));
  EXPECT_EQ(missing.PollExit(), os::kNotFoundStatus);
  ASSERT_EQ(pc.host.events.size(), 1u);
  EXPECT_EQ(pc.host.events[0]["text"], "Befehl oder Dateiname nicht gefunden\r\n");

  // A blank line starts nothing: it ends at once with 0 and prints no message, so the event count
  // below is still 1.
  EXPECT_EQ(pc::StartCommand(pc.machine, ParseCommandLine("  ")).PollExit(), 0);
  auto found = pc::StartCommand(pc.machine, ShellCommand("exit 5"));
  EXPECT_EQ(found.Wait(), 5);
  EXPECT_EQ(pc.host.events.size(), 1u);
}

TEST_F(CommandProcessor, MissingProgramIsReportedWith127InBothModes) {
  for (const auto mode : {pc::RunMode::kComeBack, pc::RunMode::kInPlace}) {
    testing::NullMachine pc;
    const auto command = ParseCommandLine("tivro-no-such-program x");
    EXPECT_EQ(pc::ExecuteCommand(pc.machine, command, mode), os::kNotFoundStatus);
    ASSERT_EQ(pc.host.events.size(), 1u);
    EXPECT_EQ(pc.host.events[0]["ev"], "print");
    EXPECT_EQ(pc.host.events[0]["text"], "Befehl oder Dateiname nicht gefunden\r\n");
  }
}

}  // namespace
}  // namespace tivro
