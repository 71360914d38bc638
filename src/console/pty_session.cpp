/*
 * Starts a program on a new pseudo-terminal and carries bytes to and from it until it is hung up.
 * Start opens and sizes the master, builds the environment and argument arrays, spawns the program
 * on the slave and hands the master and the process id to a PtySession. Read and Write then work
 * on the non-blocking master, so neither waits for the program. HangUp closes the master, gives
 * the program a grace period, kills the rest of the session and collects the exit code; the
 * destructor goes the same way.
 */
#include "console/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "base/runtime_error.h"

namespace tivro::console {
namespace {

// The environment with the terminal's type and size in place of any given.
std::vector<std::string> ConsoleEnvironment(int rows, int columns) {
  std::vector<std::string> variables{"TERM=" + std::string(kConsoleTerminalType),
                                     "LINES=" + std::to_string(rows),
                                     "COLUMNS=" + std::to_string(columns)};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("TERM=") || variable.starts_with("LINES=") ||
        variable.starts_with("COLUMNS=")) {
      continue;
    }
    variables.emplace_back(variable);
  }
  return variables;
}

// The pointers lead into the strings themselves, so `texts` must outlive the result and stay
// unchanged while it is in use. The null at the end is how exec finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A terminal master of its own, sized, its slave unlocked; a failure is a run-time error.
int OpenTerminal(int rows, int columns) {
  // O_NOCTTY keeps the terminal from becoming the front end's own controlling terminal. O_CLOEXEC
  // keeps the master out of started programs: a copy held there would keep the terminal open after
  // HangUp closes this one, and no SIGHUP would come.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) RaiseErrno(errno, "posix_openpt");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ioctl(master, TIOCSWINSZ, &size) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(master);
    RaiseErrno(error, "pseudo-terminal");
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  return master;
}

// The program leads a new session; opening the slave first makes it the
// session's controlling terminal. Signals the front end ignores or blocks
// come back to their defaults.
int Spawn(const std::string& path, const std::string& slave, std::vector<char*>& argv,
          std::vector<char*>& envp) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  // A file action that cannot be set up fails the start as the spawn would.
  int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slave.c_str(), O_RDWR, 0);
  // The file actions run in the order they are added: the slave becomes descriptor 0, is copied to
  // 1 and 2, and then everything from 3 up is closed. Each step is added only if the ones before
  // it succeeded.
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  if (error == 0)
    error = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // A shortage of processes or memory is raised as an error; any other failure, such as a missing
  // or non-executable file, becomes -1, which Start turns into an empty result.
  if (error == EAGAIN || error == ENOMEM) RaiseErrno(error, "posix_spawn");
  return error == 0 ? child : -1;
}

}  // namespace

std::optional<PtySession> PtySession::Start(const std::string& path, const os::CommandLine& command,
                                            int rows, int columns) {
  const int master = OpenTerminal(rows, columns);
  const char* slave = ::ptsname(master);
  std::vector<std::string> environment = ConsoleEnvironment(rows, columns);
  auto argv = os::ArgumentVector(command);
  auto envp = Pointers(environment);
  std::fflush(nullptr);
  // Without a slave name there is nothing to open, which counts as a failed start. The name points
  // to storage owned by the C library; the session keeps its own copy as a string.
  const int child = slave ? Spawn(path, slave, argv, envp) : -1;
  if (child < 0) {
    ::close(master);
    return std::nullopt;
  }
  return PtySession(master, child, slave);
}

// POSIX_SPAWN_SETSID made the child a session leader, so its process id is the session id too and
// one number fills both members.
PtySession::PtySession(int master, int child, std::string terminalName)
    : master_(master),
      terminalName_(std::move(terminalName)),
      session_(child),
      program_(os::ChildProcess::Running(child)) {}

// The source is left with -1 for both the terminal and the session, so its destructor does not
// hang up the program that now belongs to the new object.
PtySession::PtySession(PtySession&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      terminalName_(std::move(other.terminalName_)),
      session_(std::exchange(other.session_, -1)),
      program_(std::move(other.program_)),
      closed_(other.closed_) {}

PtySession::~PtySession() {
  if (session_ >= 0) HangUp(os::kHangUpGrace);
}

std::size_t PtySession::Read(char* buffer, std::size_t size) {
  if (master_ < 0 || closed_) return 0;
  for (;;) {
    const ssize_t got = ::read(master_, buffer, size);
    if (got > 0) return static_cast<std::size_t>(got);
    // EAGAIN only means that nothing is there yet and leaves the session open. End of file or any
    // other error sets closed_ for good, and later calls return 0 without reading.
    if (got < 0 && errno == EINTR) continue;
    // EIO: every holder of the program's side has closed it.
    if (got == 0 || errno != EAGAIN) closed_ = true;
    return 0;
  }
}

void PtySession::Write(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    const ssize_t put = ::write(master_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    // The terminal may take only part of the bytes: if 4 of 10 are accepted, the loop goes on with
    // the remaining 6. A full queue gives EAGAIN, which ends the loop above.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// A pidfd becomes readable when the process ends; where the system has
// none, the wait is a plain sleep of that length.
void PtySession::AwaitExit(int milliseconds) const {
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, session_, 0));
  if (process < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  pollfd ended{process, POLLIN, 0};
  ::poll(&ended, 1, milliseconds);
  ::close(process);
}

int PtySession::HangUp(std::chrono::milliseconds grace) {
  // The member becomes -1 as the descriptor is closed, so Read and Write do nothing from here on
  // and a second call does not close the number again.
  if (master_ >= 0) ::close(std::exchange(master_, -1));
  closed_ = true;
  // The steady clock keeps the grace period right even when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!program_.PollExit() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Sent even when the program ended by itself, since its children may still run in the session.
  // It has to come before Wait, which would otherwise block on a program that ignores SIGHUP.
  os::SignalSession(session_, SIGKILL);
  return program_.Wait();
}

}  // namespace tivro::console
