#include "os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "os/file_descriptor.h"
#include "os/running_programs.h"

namespace tivro::os {
namespace {

// What a started program gets open: the standard streams, the front end's
// unless told otherwise, and no other file the front end or its runner holds
// open (an event log, say), which is not the program's to write.
class StartedStreams {
 public:
  StartedStreams() { posix_spawn_file_actions_init(&actions_); }
  ~StartedStreams() { posix_spawn_file_actions_destroy(&actions_); }
  StartedStreams(const StartedStreams&) = delete;
  StartedStreams& operator=(const StartedStreams&) = delete;

  void InputFromNothing() {
    if (error_ == 0)
      error_ = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  void Into(int fd, int stream) {
    if (error_ == 0) error_ = posix_spawn_file_actions_adddup2(&actions_, fd, stream);
  }
  // Starts the program: 0, or the error of a start that failed. posix_spawn
  // reports a failed exec itself, so a program that cannot run is told apart
  // from one that ran and failed.
  int Start(pid_t& pid, const std::string& path, char* const argv[], char* const envp[]) {
    if (error_ == 0)
      error_ = posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    if (error_ == 0) error_ = ::posix_spawn(&pid, path.c_str(), &actions_, nullptr, argv, envp);
    return error_;
  }

 private:
  posix_spawn_file_actions_t actions_;
  int error_ = 0;
};

// A pipe whose ends the front end does not hand on.
struct Pipe {
  Pipe(int readEnd, int writeEnd) : read(readEnd), write(writeEnd) {}
  FileDescriptor read;
  FileDescriptor write;
};

Pipe OpenPipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) RaiseErrno(errno, "pipe");
  return Pipe(ends[0], ends[1]);
}

// Appends what one read of the descriptor gives, keeping at most `keep`
// bytes in `into`; false at its end.
bool TakeSome(int fd, std::string& into, std::size_t keep, bool& cut) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  const std::size_t room = keep > into.size() ? keep - into.size() : 0;
  into.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  if (static_cast<std::size_t>(got) > room) cut = true;
  return true;
}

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
  const int error = StartedStreams().Start(child, path, argv.data(), environ);
  if (error == EAGAIN || error == ENOMEM) RaiseErrno(error, "posix_spawn");
  if (error != 0) return std::nullopt;
  return ChildProcess(child, false);
}

CapturedRun RunCapturing(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, std::size_t outputLimit) {
  const std::string& program = arguments.at(0);
  const char* pathVariable = std::getenv("PATH");
  const auto path = FindProgram(program, pathVariable ? pathVariable : "");
  if (!path) RaiseError(kFileNotFound, program + ": " + std::strerror(ENOENT));
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& added : environment) envp.push_back(const_cast<char*>(added.c_str()));
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);

  Pipe out = OpenPipe();
  Pipe err = OpenPipe();
  pid_t pid = -1;
  StartedStreams streams;
  streams.InputFromNothing();
  streams.Into(out.write.Get(), STDOUT_FILENO);
  streams.Into(err.write.Get(), STDERR_FILENO);
  const int error = streams.Start(pid, *path, argv.data(), envp.data());
  if (error != 0) RaiseError(kFileNotFound, program + ": " + std::strerror(error));
  ChildProcess child(pid, false);
  out.write.Close();
  err.write.Close();

  CapturedRun run;
  bool errorsCut = false;
  pollfd watched[2] = {{out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      const bool more = i == 0 ? TakeSome(watched[i].fd, run.output, outputLimit, run.outputCut)
                               : TakeSome(watched[i].fd, run.errors, kKeptErrors, errorsCut);
      if (!more) {
        watched[i].fd = -1;
        --open;
      }
    }
    // Past its bound the output is not wanted: the program is ended, not drained.
    if (run.outputCut) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  run.exitCode = child.Wait();
  return run;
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
