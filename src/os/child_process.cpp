#include "os/child_process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "os/running_programs.h"

namespace tivro::os {
namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kNotFoundStatus;
}

static_assert(std::is_same_v<pid_t, int>, "ChildProcess keeps the process id as int");

}  // namespace

std::optional<std::string> FindProgram(const std::string& name, const std::string& pathVariable,
                                       const std::string& home) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return name;
    return std::nullopt;
  }
  // Never the current directory, where anyone may have left a program of the
  // name: the home, then the absolute directories of PATH (an empty or
  // relative entry would mean the current directory again).
  std::vector<std::string> directories;
  if (!home.empty()) directories.push_back(home.ends_with('/') ? home : home + "/");
  for (auto& directory : SplitAt(pathVariable, ':')) {
    if (directory.starts_with('/')) directories.push_back(std::move(directory) + "/");
  }
  for (const auto& directory : directories) {
    std::string candidate = directory + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

ChildProcess::ChildProcess(int pid, bool ownSession)
    : pid_(pid), running_(pid > 0 ? std::make_unique<RunningProgram>(pid, ownSession) : nullptr) {}

ChildProcess ChildProcess::Finished(int exitCode) {
  ChildProcess finished(-1, false);
  finished.exitCode_ = exitCode;
  return finished;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      exitCode_(other.exitCode_),
      running_(std::move(other.running_)) {}

ChildProcess::~ChildProcess() {
  if (pid_ < 0) return;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::optional<int> ChildProcess::PollExit() {
  return Reap(false);
}

int ChildProcess::Wait() {
  return *Reap(true);
}

std::optional<int> ChildProcess::Reap(bool wait) {
  if (pid_ < 0) return exitCode_;
  int status = 0;
  pid_t ended = 0;
  do {
    ended = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (ended < 0 && errno == EINTR);
  if (ended < 0 && errno == ECHILD && running_ && running_->ReapedStatus()) {
    status = *running_->ReapedStatus();  // reaped when the programs were ended
    ended = pid_;
  }
  if (ended < 0) RaiseErrno(errno, "waitpid");
  if (ended == 0) return std::nullopt;
  pid_ = -1;
  running_.reset();
  exitCode_ = ExitCodeOf(status);
  return exitCode_;
}

std::optional<ChildProcess> StartProgram(const std::string& path, const CommandLine& command) {
  auto argv = ArgumentVector(command);
  std::fflush(nullptr);
  pid_t child = -1;
  // Only the standard streams go to the program: no file the front end or
  // its runner holds open (an event log, say) is the program's to write.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // posix_spawn reports a failed exec itself, so a program that cannot run is
  // told apart from one that ran and failed.
  if (error == 0)
    error = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == EAGAIN || error == ENOMEM) RaiseErrno(error, "posix_spawn");
  if (error != 0) return std::nullopt;
  return ChildProcess(child, false);
}

int RunAndWait(const std::string& path, const CommandLine& command) {
  auto child = StartProgram(path, command);
  return child ? child->Wait() : kNotFoundStatus;
}

void RunInPlace(const std::string& path, const CommandLine& command) {
  auto argv = ArgumentVector(command);
  std::fflush(nullptr);
  ::execv(path.c_str(), argv.data());
}

}  // namespace tivro::os
