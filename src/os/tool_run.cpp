/*
 * Runs a child process with both its output streams on pipes and reads them in one poll loop, so
 * that the child is not blocked on one full pipe while the other is read. The parent gives up its
 * write ends right after the start, reads until both pipes end or the output passes its bound, and
 * then reaps the child for its status.
 */
#include "os/tool_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/runtime_error.h"
#include "os/file_descriptor.h"

extern char** environ;

namespace tivro::os {
namespace {

constexpr std::size_t kErrorsKept = 4096;

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe OpenPipe() {
  // Close-on-exec keeps these descriptors out of the started program; the copies dup2 makes on 1
  // and 2 lack the flag and stay open there.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) RaiseErrno(errno, "pipe");
  return {ends[0], ends[1]};
}

// Appends what one read of the descriptor gives, keeping at most `keep`
// bytes in `into`; false at its end.
bool TakeSome(int fd, std::string& into, std::size_t keep, bool& cut) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  // With 4000 bytes held and a bound of 4096, room is 96: a read of 200 adds 96 and sets cut, a
  // read of exactly 96 leaves it alone.
  const std::size_t room = keep > into.size() ? keep - into.size() : 0;
  into.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  if (static_cast<std::size_t>(got) > room) cut = true;
  return true;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 128;
  }
  // An exit code passes through as it is; a child ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, std::size_t outputLimit) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The added variables come first, so a lookup that stops at the first match finds them before an
  // inherited one of the same name.
  for (const std::string& added : environment) envp.push_back(const_cast<char*>(added.c_str()));
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);

  const Pipe out = OpenPipe();
  FileDescriptor outRead(out.read);
  FileDescriptor outWrite(out.write);
  const Pipe err = OpenPipe();
  FileDescriptor errRead(err.read);
  FileDescriptor errWrite(err.write);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  pid_t pid = 0;
  const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    RaiseError(kFileNotFound, std::string(arguments[0]) + ": " + std::strerror(started));
  }
  // As long as the parent held a write end itself, the reads below would never come to an end of
  // file.
  outWrite.Close();
  errWrite.Close();

  ToolRun run;
  bool errorsCut = false;
  pollfd watched[2] = {{outRead.Get(), POLLIN, 0}, {errRead.Get(), POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      // Errors past their bound are still read and dropped, so that the child does not block on
      // standard error; only a cut of the output ends it.
      const bool more = i == 0 ? TakeSome(watched[i].fd, run.output, outputLimit, run.outputCut)
                               : TakeSome(watched[i].fd, run.errors, kErrorsKept, errorsCut);
      if (!more) {
        watched[i].fd = -1;
        --open;
      }
    }
    // Past its bound the output is not wanted: the tool is ended, not drained.
    if (run.outputCut) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  run.status = WaitFor(pid);
  return run;
}

}  // namespace tivro::os
