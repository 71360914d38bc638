// The commands the front end runs, really executed: shell syntax in the
// viewer option of the data file or in the command tail runs nothing but the
// named program, which gets those characters as plain arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/front_end_run.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::FrontEndRun;
using testing::ScratchDirectory;
using Texts = std::vector<std::string>;

// Puts a directory first on PATH and makes another the current one, for as
// long as it lives.
class CommandSurroundings {
 public:
  CommandSurroundings(const fs::path& programs, const fs::path& current)
      : oldCurrent_(fs::current_path()) {
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    const std::string path = programs.string() + (oldPath_ ? ":" + *oldPath_ : "");
    ::setenv("PATH", path.c_str(), 1);
    fs::current_path(current);
  }
  ~CommandSurroundings() {
    fs::current_path(oldCurrent_);
    if (oldPath_) {
      ::setenv("PATH", oldPath_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  CommandSurroundings(const CommandSurroundings&) = delete;
  CommandSurroundings& operator=(const CommandSurroundings&) = delete;

 private:
  fs::path oldCurrent_;
  std::optional<std::string> oldPath_;
};

// Stand-ins for the viewer and the main program: each writes its arguments,
// one a line, into <name>.args beside itself.
void WriteRecordingProgram(const ScratchDirectory& programs, const std::string& name) {
  programs.Write(name,
                 "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >'" +
                     programs.File(name + ".args") + "'\n");
  fs::permissions(programs.Path() / name, fs::perms::owner_all);
}

Texts RecordedArguments(const ScratchDirectory& programs, const std::string& name) {
  std::istringstream lines(programs.Read(name + ".args"));
  Texts arguments;
  for (std::string line; std::getline(lines, line);) arguments.push_back(line);
  return arguments;
}

Texts Words(const std::string& text) {
  std::istringstream in(text);
  Texts words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

Texts Joined(Texts first, const Texts& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class ShellSyntax : public ::testing::TestWithParam<const char*> {
 protected:
  ShellSyntax() {
    WriteRecordingProgram(programs_, "tl");
    WriteRecordingProgram(programs_, "tivro.exe");
    fs::create_directory(current_.Path() / "x");
    current_.Write("x/keep", "keep");
  }

  // Nothing a shell would have made of the text is there.
  void ExpectNothingElseRan(FrontEndRun& run) const {
    for (const fs::path& place : {current_.Path(), programs_.Path(), run.Home().Path()}) {
      EXPECT_FALSE(fs::exists(place / "pwned")) << place;
      EXPECT_FALSE(fs::exists(place / "out")) << place;
    }
    EXPECT_EQ(current_.Read("x/keep"), "keep");
  }

  ScratchDirectory programs_;
  ScratchDirectory current_;
};

// F1 runs the viewer with the option of line 15, ESC the main program with the tail.
TEST_P(ShellSyntax, ArrivesAsPlainArgumentsOfTheNamedProgram) {
  const std::string text = GetParam();
  FrontEndRun run;
  run.Home().Write("tivro.dat", testing::SampleWith({{15, text}}));
  run.Options().executeCommands = true;
  run.Options().machine.commandTail = "abc " + text;
  {
    CommandSurroundings surroundings(programs_.Path(), current_.Path());
    run.Run("key F1\nkey Esc");
  }
  EXPECT_EQ(RecordedArguments(programs_, "tl"),
            Joined({run.Home().File("tivro.txt")}, Joined(Words(text), {"382"})));
  EXPECT_EQ(RecordedArguments(programs_, "tivro.exe"), Joined({"abc"}, Words(text)));
  ExpectNothingElseRan(run);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShellSyntax,
                         ::testing::Values("; rm -rf x", "$(touch pwned)", "`touch pwned`",
                                           "| tee pwned", "> out", "&& echo pwned >pwned",
                                           "$HOME/* 'x' \"x\" \\x", "x;touch${IFS}pwned"));

// Whatever the home's name and the tail hold, they arrive as they were: the
// viewer gets the help file's real path as one argument, the main program
// the tail's bytes, split at its blanks.
TEST(SystemTexts, HomeAndTailArriveByteForByte) {
  const struct {
    const char* what;
    std::string name;  // of the home, and the tail
  } cases[] = {
      {"plain", "tivro"},
      {"a blank", "mit Blank"},
      {"umlauts", "Übung Grüße"},
      {"a script without code page 437 forms", "日本"},
      {"bytes that are no UTF-8", "\xFE\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory programs;
    ScratchDirectory current;
    WriteRecordingProgram(programs, "tl");
    WriteRecordingProgram(programs, "tivro.exe");
    FrontEndRun run;
    const fs::path home = run.Home().Path() / c.name;
    fs::create_directory(home);
    for (const auto& entry : fs::directory_iterator(run.Home().Path())) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), home / entry.path().filename());
    }
    run.Home().Write(c.name + "/tivro.txt", "@382 Hilfe\r\n");
    run.Options().machine.homeDirectory = home.string() + "/";
    run.Options().executeCommands = true;
    run.Options().machine.commandTail = c.name;
    {
      CommandSurroundings surroundings(programs.Path(), current.Path());
      run.Run("key F1\nkey Esc");
    }
    EXPECT_EQ(RecordedArguments(programs, "tl"),
              (Texts{(home / "tivro.txt").string(), "/T", "382"}));
    EXPECT_EQ(RecordedArguments(programs, "tivro.exe"), Words(c.name));
  }
}

// A viewer someone left in the directory the user started from is never run:
// the home's is, else the one along PATH.
TEST(ProgramSearch, AViewerInTheWorkingDirectoryIsNeverRun) {
  for (const bool homeHasOne : {false, true}) {
    SCOPED_TRACE(homeHasOne ? "the home has a viewer" : "only PATH has one");
    ScratchDirectory programs;
    ScratchDirectory current;
    WriteRecordingProgram(programs, "tl");
    WriteRecordingProgram(current, "tl");
    FrontEndRun run;
    if (homeHasOne) WriteRecordingProgram(run.Home(), "tl");
    run.Options().executeCommands = true;
    {
      CommandSurroundings surroundings(programs.Path(), current.Path());
      run.Run("key F1");
    }
    EXPECT_FALSE(fs::exists(current.Path() / "tl.args"));
    EXPECT_EQ(fs::exists(run.Home().Path() / "tl.args"), homeHasOne);
    EXPECT_EQ(fs::exists(programs.Path() / "tl.args"), !homeHasOne);
  }
}

// The portable home, started from another directory with a PATH that does
// not hold it, still finds its viewer.
TEST(ProgramSearch, ThePortableHomeFindsItsViewerFromAnyDirectory) {
  ScratchDirectory logs;
  const std::string runner = std::string(TIVRO_HOME_DIR) + "/tivroset-run";
  const auto result = testing::RunBuiltProgram(
      "/bin/sh", {"-c", "cd / && PATH=/usr/bin:/bin exec \"$0\" --exec -e 'key F1' --log \"$1\"",
                  runner, logs.File("log")});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string log = logs.Read("log");
  EXPECT_NE(log.find("\"run\",\"cmd\":\"tl "), std::string::npos) << log;
  EXPECT_EQ(log.find("nicht gefunden"), std::string::npos) << log;
}

// The programs the runner starts on its console get the standard streams and
// nothing more: not its event log, also not the main program it hands over to.
TEST(ProgramSearch, AProgramGetsNoFileOfTheRunnerBesideItsStandardStreams) {
  const struct {
    const char* program;
    std::vector<std::string> steps;
  } cases[] = {
      {"tl", {"-e", "key F1", "-e", "key Esc"}},
      {"tivro.exe", {"--from-main", "-e", "key Esc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    FrontEndRun run;
    run.Home().Write(
        c.program,
        "#!/bin/sh\nfor fd in /proc/$$/fd/*; do readlink \"$fd\"; done >\"$0.fds\"\nexit 0\n");
    fs::permissions(run.Home().Path() / c.program, fs::perms::owner_all);
    const std::string log = run.Home().File("log");
    std::vector<std::string> arguments{"--home", run.Home().Path().string(), "--exec", "--log",
                                       log};
    arguments.insert(arguments.end(), c.steps.begin(), c.steps.end());
    const auto result =
        testing::RunBuiltProgram(std::string(TIVRO_HOME_DIR) + "/tivroset-run", arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string open = run.Home().Read(std::string(c.program) + ".fds");
    EXPECT_NE(open, "") << "the program did not run";
    EXPECT_EQ(open.find(log), std::string::npos) << open;
  }
}

}  // namespace
}  // namespace tivro
