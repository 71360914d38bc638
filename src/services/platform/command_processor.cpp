/*
 * Splits a command line into words, finds the program along PATH and runs it either as a child
 * that is waited for or in place of this process. ExecuteCommand ties the steps together and
 * yields an exit status in the shell's style. The argument vector only borrows the strings of the
 * CommandLine, which therefore has to outlive the exec or fork.
 */
#include "services/platform/command_processor.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "services/cp437.h"
#include "services/platform/machine.h"
#include "services/runtime_error.h"

namespace tivro::pc {
namespace {

// With keepEmpty, "a::b" gives "a", "" and "b"; without it, only "a" and "b".
std::vector<std::string> SplitAt(std::string_view text, char separator, bool keepEmpty) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Equality is allowed so that an empty last part counts: "a:" has size 2, and the pass with
  // start 2 yields "".
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (keepEmpty || end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// argv for execv: the program's name as given, then the arguments.
std::vector<char*> ArgumentVector(const CommandLine& command) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.program.c_str()));
  for (const auto& argument : command.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  return argv;
}

int WaitForChild(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // A signal caught by this process interrupts the wait without the child having ended, so EINTR
    // only repeats it.
    if (errno != EINTR) RaiseErrno(errno, "waitpid");
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by signal maps above 128 as in shells: SIGKILL, number 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kNotFoundStatus;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view cp437Line) {
  CommandLine command;
  command.text = Cp437ToUtf8(cp437Line);
  auto words = SplitAt(command.text, ' ', false);
  // A blank line leaves program empty, which ExecuteCommand answers with status 0.
  if (words.empty()) return command;
  command.program = std::move(words.front());
  command.arguments.assign(std::make_move_iterator(words.begin() + 1),
                           std::make_move_iterator(words.end()));
  return command;
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& pathVariable) {
  if (name.empty()) return std::nullopt;
  // A name with a slash is a path already and is never looked up in PATH.
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  // The current directory comes first, as on DOS; an empty PATH entry also
  // means the current directory.
  std::vector<std::string> directories{"."};
  for (auto& directory : SplitAt(pathVariable, ':', true)) {
    directories.push_back(directory.empty() ? "." : std::move(directory));
  }
  for (const auto& directory : directories) {
    std::string candidate = directory + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

int RunAndWait(const std::string& path, const CommandLine& command) {
  auto argv = ArgumentVector(command);
  // Pending stdio output goes out first, so that it appears ahead of whatever the child writes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) RaiseErrno(errno, "fork");
  if (child == 0) {
    ::execv(path.c_str(), argv.data());
    ::_exit(kNotFoundStatus);
  }
  return WaitForChild(child);
}

void RunInPlace(const std::string& path, const CommandLine& command) {
  auto argv = ArgumentVector(command);
  // A successful exec discards this process's stdio buffers, so they are written out beforehand.
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
}

int ExecuteCommand(Machine& machine, const CommandLine& command, RunMode mode) {
  if (command.program.empty()) return 0;
  const char* pathVariable = std::getenv("PATH");
  const auto path = FindProgram(command.program, pathVariable ? pathVariable : "");
  if (path) {
    if (mode == RunMode::kComeBack) return RunAndWait(*path, command);
    // Returns only when execv failed; control then falls through to the not-found message.
    RunInPlace(*path, command);
  }
  machine.Print(std::string(kProgramNotFound) + "\r\n");
  return kNotFoundStatus;
}

}  // namespace tivro::pc
