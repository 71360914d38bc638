#include "os/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/runtime_error.h"
#include "os/running_programs.h"
#include "support/environment_variable.h"
#include "support/exit_of_child.h"
#include "support/scratch_directory.h"
#include "support/scripted_programs.h"

namespace tivro::os {
namespace {

namespace fs = std::filesystem;
using testing::ShellCommand;

// The current directory is restored on the way out.
class ChildProcesses : public ::testing::Test {
 protected:
  ChildProcesses() : home_(fs::current_path()), root_(scratch_.Path()) {
    fs::create_directories(root_ / "bin");
  }
  ~ChildProcesses() override { fs::current_path(home_); }

  testing::ScratchDirectory scratch_;
  fs::path home_;
  fs::path root_;
};

// The home first, then the absolute directories of PATH; the current
// directory only when it is the home, also through an empty or relative PATH
// entry. A home with ':' is searched as it is.
TEST_F(ChildProcesses, LooksInTheHomeThenAlongPathNeverInTheCurrentDirectory) {
  const std::string path = (root_ / "bin").string() + "::.:bin:/nonexistent";
  const std::string home = (root_ / "ho:me").string() + "/";
  fs::create_directory(root_ / "ho:me");
  fs::create_directory(root_ / "work");
  fs::current_path(root_ / "work");
  testing::ArgumentWriter(root_ / "work" / "tool", "out");
  testing::ArgumentWriter(root_ / "work" / "nur-hier", "out");
  fs::create_directory(root_ / "work" / "bin");
  testing::ArgumentWriter(root_ / "work" / "bin" / "nur-hier", "out");
  EXPECT_FALSE(FindProgram("nur-hier", path, home));
  EXPECT_FALSE(FindProgram("tool", path, home));
  testing::ArgumentWriter(root_ / "bin" / "tool", "out");
  EXPECT_EQ(FindProgram("tool", path, home), (root_ / "bin" / "tool").string());
  testing::ArgumentWriter(root_ / "ho:me" / "tool", "out");
  EXPECT_EQ(FindProgram("tool", path, home), home + "tool");
  EXPECT_EQ(FindProgram("tool", path), (root_ / "bin" / "tool").string());
  EXPECT_EQ(FindProgram("nur-hier", path, "./"), "./nur-hier");  // the home is here

  fs::create_directory(root_ / "bin" / "dir");
  std::ofstream(root_ / "bin" / "plain") << "not executable\n";
  fs::permissions(root_ / "bin" / "plain", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(FindProgram("dir", path));
  EXPECT_FALSE(FindProgram("plain", path));
  EXPECT_FALSE(FindProgram("missing", path));
  EXPECT_FALSE(FindProgram("", path));
  EXPECT_EQ(FindProgram("bin/nur-hier", ""), "bin/nur-hier");
  EXPECT_FALSE(FindProgram("bin/missing", path));
}

// Polls until the program has ended, as a host's loop does.
int PollUntilEnded(ChildProcess& child) {
  for (;;) {
    if (const auto code = child.PollExit()) return *code;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(ChildProcesses, StartedProgramIsPolledUntilItsExitCode) {
  // Runs until the test lets it go, so the first poll must find it running.
  const std::string go = (root_ / "go").string();
  auto child = StartProgram(
      "/bin/sh", ShellCommand("while [ ! -e '" + go + "' ]; do sleep 0.01; done; exit 3"));
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->PollExit());
  std::ofstream(go) << "";
  EXPECT_EQ(PollUntilEnded(*child), 3);
  EXPECT_EQ(child->PollExit(), 3);  // the code stays once reaped
  EXPECT_EQ(child->Wait(), 3);
}

// A file the front end holds open without close-on-exec stays its own.
TEST_F(ChildProcesses, StartedProgramGetsOnlyTheStandardStreams) {
  const std::string held = (root_ / "held").string();
  const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const std::string list = (root_ / "list").string();
  const int code = RunAndWait(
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
TEST_F(ChildProcesses, ProgramThatWouldKeepTheFrontEndsFilesIsNotStarted) {
  const std::optional<int> status = testing::ExitOfChild([] {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = STDERR_FILENO + 1;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    return StartProgram("/bin/true", ParseCommandLine("true")) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(ChildProcesses, StartedProgramGivesExitOrSignalCode) {
  const struct {
    std::string script;
    int code;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + 15}, {"kill -9 $$", 128 + 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto child = StartProgram("/bin/sh", ShellCommand(c.script));
    ASSERT_TRUE(child);
    EXPECT_EQ(PollUntilEnded(*child), c.code);
    EXPECT_EQ(RunAndWait("/bin/sh", ShellCommand(c.script)), c.code);
  }
}

// The ending keeps a hung-up program unreaped until the kill, so that the
// kill cannot reach another process given its pid; the end it reaps then is
// still the owner's to wait for.
TEST_F(ChildProcesses, ProgramEndedWithTheFrontEndGivesItsEndToItsOwner) {
  auto child = StartProgram("/bin/sleep", ParseCommandLine("sleep 30"));
  ASSERT_TRUE(child);
  EndRunningPrograms();
  EXPECT_EQ(child->Wait(), 128 + SIGHUP);
  EXPECT_EQ(child->PollExit(), 128 + SIGHUP);
}

TEST_F(ChildProcesses, ProgramThatCannotBeExecutedIsNotStarted) {
  std::ofstream(root_ / "garbage") << "\x7f"
                                      "ELF but not really\n";
  fs::permissions(root_ / "garbage", fs::perms::owner_all);
  for (const auto& path : {root_ / "missing", root_ / "bin", root_ / "garbage"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(StartProgram(path.string(), ParseCommandLine("x")));
    EXPECT_EQ(RunAndWait(path.string(), ParseCommandLine("x")), kNotFoundStatus);
  }
}

// A captured run: both streams read as it goes, each to its bound, the
// environment added, nothing to read on its input, the exit code kept.
TEST_F(ChildProcesses, CapturedRunKeepsBothStreamsToTheirBounds) {
  const std::string script =
      "printf '%s' \"$TIVRO_CAPTURE\"; cat; yes e | head -c 10000 >&2; exit 4";
  const CapturedRun run = RunCapturing({"sh", "-c", script}, {"TIVRO_CAPTURE=beide"}, 5);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.output, "beide");
  EXPECT_FALSE(run.outputCut);
  ASSERT_EQ(run.errors.size(), kKeptErrors);
  EXPECT_TRUE(run.errors.starts_with("e\ne\n") && run.errors.ends_with("e\n")) << run.errors;
}

// Output past the bound is not drained: the program ends there, even one that
// would never end by itself.
TEST_F(ChildProcesses, CapturedRunEndsAProgramPastItsOutputBound) {
  const CapturedRun run = RunCapturing({"sh", "-c", "echo ok >&2; exec yes"}, {}, 100);
  EXPECT_TRUE(run.outputCut);
  EXPECT_EQ(run.output.size(), 100u);
  EXPECT_TRUE(run.output.starts_with("y\ny\n")) << run.output;
  EXPECT_EQ(run.exitCode, 128 + SIGKILL);
}

// A tool that runs when the front end ends ends with it, as every program
// started beside it does; its end is the run's.
TEST_F(ChildProcesses, CapturedRunEndsWithTheFrontEnd) {
  const fs::path started = root_ / "started";
  CapturedRun run;
  std::thread tool([&] {
    run = RunCapturing({"sh", "-c", ": >'" + started.string() + "'; exec sleep 30"}, {}, 100);
  });
  while (!fs::exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EndRunningPrograms();
  tool.join();
  EXPECT_EQ(run.exitCode, 128 + SIGHUP);
}

// A tool is looked for as any program is: along the absolute directories of
// PATH, never in the current directory, though an empty entry names it.
TEST_F(ChildProcesses, CapturedRunOfAMissingToolIsFileNotFound) {
  fs::create_directory(root_ / "work");
  fs::current_path(root_ / "work");
  testing::ArgumentWriter(root_ / "work" / "nur-hier", "out");
  const testing::EnvironmentVariable path("PATH", ":" + (root_ / "bin").string());
  for (const char* name : {"nur-hier", "tivro-no-such-tool"}) {
    try {
      RunCapturing({name}, {}, 0);
      ADD_FAILURE() << name << " ran";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), kFileNotFound) << name;
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "work" / "out"));
}

}  // namespace
}  // namespace tivro::os
