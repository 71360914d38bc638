#include "pc/command_processor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "os/running_programs.h"
#include "support/exit_of_child.h"
#include "support/null_host.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using pc::CommandLine;
using pc::ParseCommandLine;

TEST(ParseCommandLine, SplitsAtBlanksAndConvertsToUtf8) {
  struct Case {
    std::string line;
    std::string program;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"tl /home/t/tivro.txt  382", "tl", {"/home/t/tivro.txt", "382"}},
      {"  tivro.exe   abc ", "tivro.exe", {"abc"}},
      {"kelvo.exe", "kelvo.exe", {}},
      {"tl gr\x94\xE1"
       "e",
       "tl",
       {"gr\xC3\xB6\xC3\x9F"
        "e"}},
      {"", "", {}},
      {"   ", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLine command = ParseCommandLine(c.line);
    EXPECT_EQ(command.program, c.program);
    EXPECT_EQ(command.arguments, c.arguments);
  }
  EXPECT_EQ(ParseCommandLine("tl a  b").text, "tl a  b");
}

// The current directory is restored on the way out.
class CommandProcessor : public ::testing::Test {
 protected:
  CommandProcessor() : home_(fs::current_path()), root_(scratch_.Path()) {
    fs::create_directories(root_ / "bin");
  }
  ~CommandProcessor() override { fs::current_path(home_); }

  // A program that writes its arguments, one a line, to `file` and exits
  // with `status`.
  fs::path Program(const fs::path& path, const std::string& file, int status = 0) {
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << file << "'\nexit " << status
                        << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  testing::ScratchDirectory scratch_;
  fs::path home_;
  fs::path root_;
};

// The home first, then the absolute directories of PATH; the current
// directory only when it is the home, also through an empty or relative PATH
// entry. A home with ':' is searched as it is.
TEST_F(CommandProcessor, LooksInTheHomeThenAlongPathNeverInTheCurrentDirectory) {
  const std::string path = (root_ / "bin").string() + "::.:bin:/nonexistent";
  const std::string home = (root_ / "ho:me").string() + "/";
  fs::create_directory(root_ / "ho:me");
  fs::create_directory(root_ / "work");
  fs::current_path(root_ / "work");
  Program(root_ / "work" / "tool", "out");
  Program(root_ / "work" / "nur-hier", "out");
  fs::create_directory(root_ / "work" / "bin");
  Program(root_ / "work" / "bin" / "nur-hier", "out");
  EXPECT_FALSE(pc::FindProgram("nur-hier", path, home));
  EXPECT_FALSE(pc::FindProgram("tool", path, home));
  Program(root_ / "bin" / "tool", "out");
  EXPECT_EQ(pc::FindProgram("tool", path, home), (root_ / "bin" / "tool").string());
  Program(root_ / "ho:me" / "tool", "out");
  EXPECT_EQ(pc::FindProgram("tool", path, home), home + "tool");
  EXPECT_EQ(pc::FindProgram("tool", path), (root_ / "bin" / "tool").string());
  EXPECT_EQ(pc::FindProgram("nur-hier", path, "./"), "./nur-hier");  // the home is here

  fs::create_directory(root_ / "bin" / "dir");
  std::ofstream(root_ / "bin" / "plain") << "not executable\n";
  fs::permissions(root_ / "bin" / "plain", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(pc::FindProgram("dir", path));
  EXPECT_FALSE(pc::FindProgram("plain", path));
  EXPECT_FALSE(pc::FindProgram("missing", path));
  EXPECT_FALSE(pc::FindProgram("", path));
  EXPECT_EQ(pc::FindProgram("bin/nur-hier", ""), "bin/nur-hier");
  EXPECT_FALSE(pc::FindProgram("bin/missing", path));
}

TEST_F(CommandProcessor, PassesShellCharactersAsPlainArguments) {
  testing::NullMachine pc;
  const auto program = Program(root_ / "echoargs", (root_ / "args").string(), 3);
  const std::string line =
      program.string() + " a;b | c $(touch " + (root_ / "pwned").string() + ") `id` >x &";
  const int status = pc::ExecuteCommand(pc.machine, ParseCommandLine(line), pc::RunMode::kComeBack);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(scratch_.Read("args"),
            "a;b\n|\nc\n$(touch\n" + (root_ / "pwned").string() + ")\n`id`\n>x\n&\n");
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

// Polls until the program has ended, as a host's loop does.
int PollUntilEnded(pc::ChildProcess& child) {
  for (;;) {
    if (const auto code = child.PollExit()) return *code;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

CommandLine ShellCommand(const std::string& script) {
  return CommandLine{"sh", {"-c", script}, "sh -c " + script};
}

TEST_F(CommandProcessor, StartedProgramIsPolledUntilItsExitCode) {
  // Runs until the test lets it go, so the first poll must find it running.
  const std::string go = (root_ / "go").string();
  auto child = pc::StartProgram(
      "/bin/sh", ShellCommand("while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 3"));
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->PollExit());
  std::ofstream(go) << "";
  EXPECT_EQ(PollUntilEnded(*child), 3);
  EXPECT_EQ(child->PollExit(), 3);  // the code stays once reaped
  EXPECT_EQ(child->Wait(), 3);
}

// A file the front end holds open without close-on-exec stays its own.
TEST_F(CommandProcessor, StartedProgramGetsOnlyTheStandardStreams) {
  const std::string held = (root_ / "held").string();
  const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const std::string list = (root_ / "list").string();
  const int code = pc::RunAndWait(
      "/bin/sh",
      ShellCommand("for f in /proc/$$/fd/*; do readlink \"$f\"; done >'" + list + "'; exit 0"));
  ::close(fd);
  EXPECT_EQ(code, 0);
  const std::string open = testing::ScratchDirectory::ReadFile(list);
  EXPECT_NE(open, "");
  EXPECT_EQ(open.find(held), std::string::npos) << open;
}

// Where the descriptors beyond the standard streams cannot be closed for the
// program (none may be numbered so high), it is not started at all.
TEST_F(CommandProcessor, ProgramThatWouldKeepTheFrontEndsFilesIsNotStarted) {
  const std::optional<int> status = testing::ExitOfChild([] {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = STDERR_FILENO + 1;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return pc::StartProgram("/bin/true", ParseCommandLine("true")) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(CommandProcessor, StartedProgramGivesExitOrSignalCode) {
  const struct {
    std::string script;
    int code;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + 15}, {"kill -9 $$", 128 + 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto child = pc::StartProgram("/bin/sh", ShellCommand(c.script));
    ASSERT_TRUE(child);
    EXPECT_EQ(PollUntilEnded(*child), c.code);
    EXPECT_EQ(pc::RunAndWait("/bin/sh", ShellCommand(c.script)), c.code);
  }
}

// The ending keeps a hung-up program unreaped until the kill, so that the
// kill cannot reach another process given its pid; the end it reaps then is
// still the owner's to wait for.
TEST_F(CommandProcessor, ProgramEndedWithTheFrontEndGivesItsEndToItsOwner) {
  auto child = pc::StartProgram("/bin/sleep", ParseCommandLine("sleep 30"));
  ASSERT_TRUE(child);
  os::EndRunningPrograms();
  EXPECT_EQ(child->Wait(), 128 + SIGHUP);
  EXPECT_EQ(child->PollExit(), 128 + SIGHUP);
}

TEST_F(CommandProcessor, ProgramThatCannotBeExecutedIsNotStarted) {
  std::ofstream(root_ / "garbage") << "\x7f"
                                      "ELF but not really\n";
  fs::permissions(root_ / "garbage", fs::perms::owner_all);
  for (const auto& path : {root_ / "missing", root_ / "bin", root_ / "garbage"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(pc::StartProgram(path.string(), ParseCommandLine("x")));
    EXPECT_EQ(pc::RunAndWait(path.string(), ParseCommandLine("x")), pc::kNotFoundStatus);
  }
}

TEST_F(CommandProcessor, StartCommandReportsAMissingProgramAtOnce) {
  testing::NullMachine pc;
  auto missing = pc::StartCommand(pc.machine, ParseCommandLine("tivro-no-such-program x"));
  EXPECT_EQ(missing.PollExit(), pc::kNotFoundStatus);
  ASSERT_EQ(pc.host.events.size(), 1u);
  EXPECT_EQ(pc.host.events[0]["text"], "Befehl oder Dateiname nicht gefunden\r\n");

  EXPECT_EQ(pc::StartCommand(pc.machine, ParseCommandLine("  ")).PollExit(), 0);
  auto found = pc::StartCommand(pc.machine, ShellCommand("exit 5"));
  EXPECT_EQ(found.Wait(), 5);
  EXPECT_EQ(pc.host.events.size(), 1u);
}

TEST_F(CommandProcessor, MissingProgramIsReportedWith127InBothModes) {
  for (const auto mode : {pc::RunMode::kComeBack, pc::RunMode::kInPlace}) {
    testing::NullMachine pc;
    const auto command = ParseCommandLine("tivro-no-such-program x");
    EXPECT_EQ(pc::ExecuteCommand(pc.machine, command, mode), pc::kNotFoundStatus);
    ASSERT_EQ(pc.host.events.size(), 1u);
    EXPECT_EQ(pc.host.events[0]["ev"], "print");
    EXPECT_EQ(pc.host.events[0]["text"], "Befehl oder Dateiname nicht gefunden\r\n");
  }
}

}  // namespace
}  // namespace tivro
