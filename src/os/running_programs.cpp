#include "os/running_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace tivro::os {
namespace {

// A front end runs one program at a time; a few places are plenty.
struct Slot {
  volatile std::sig_atomic_t pid = 0;  // 0: free
  volatile std::sig_atomic_t ownSession = 0;
  volatile std::sig_atomic_t reaped = 0;  // 1: reaped by the ending, with this status
  volatile std::sig_atomic_t status = 0;
};
std::array<Slot, 8> slots;
int marked = 0;  // changed outside the handlers only

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
std::array<bool, kEndingSignals.size()> replaced{};

constexpr long kLookEveryNanoseconds = 5'000'000;

// Calls `visit` with the id of every process. Raw reads of /proc, without
// allocating, so that a signal handler may do it too; false without /proc.
template <typename Visit>
bool ForEachProcess(Visit visit) {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return false;
  alignas(dirent64) char buffer[4096];
  for (;;) {
    const ssize_t count = ::getdents64(proc, buffer, sizeof buffer);
    if (count <= 0) break;
    for (ssize_t at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      pid_t pid = 0;
      const char* digit = entry->d_name;
      for (; *digit >= '0' && *digit <= '9'; ++digit) pid = pid * 10 + (*digit - '0');
      if (*digit == '\0' && pid > 0) visit(pid);
    }
  }
  ::close(proc);
  return true;
}

// The parent of a process, from /proc/<pid>/stat; 0 when it is gone.
pid_t ParentOf(pid_t pid) {
  char path[32] = "/proc/";
  char digits[12];
  int length = 0;
  for (pid_t rest = pid; rest > 0 && length < 11; rest /= 10) digits[length++] = '0' + rest % 10;
  int at = 6;
  while (length > 0) path[at++] = digits[--length];
  const char tail[] = "/stat";
  for (const char c : tail) path[at++] = c;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char stat[512];
  const ssize_t size = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  if (size <= 0) return 0;
  // "pid (name) state ppid ...": the name may hold anything, up to the last ')'.
  ssize_t close = size - 1;
  while (close > 0 && stat[close] != ')') --close;
  pid_t parent = 0;
  for (ssize_t i = close + 4; i < size && stat[i] >= '0' && stat[i] <= '9'; ++i)
    parent = parent * 10 + (stat[i] - '0');
  return parent;
}

// A program that shares the front end's session, with what it started: its
// jobs may have process groups of their own. Taken before the hang-up, as
// what a program leaves behind no longer descends from it.
struct Family {
  std::array<pid_t, 64> members{};
  std::size_t count = 0;

  bool Holds(pid_t pid) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (members[i] == pid) return true;
    }
    return false;
  }
  void Gather(pid_t root) {
    members[0] = root;
    count = 1;
    // A pass finds at least one generation more; a few are plenty.
    for (int pass = 0; pass < 8; ++pass) {
      const std::size_t before = count;
      ForEachProcess([&](pid_t pid) {
        if (count < members.size() && !Holds(pid) && Holds(ParentOf(pid))) members[count++] = pid;
      });
      if (count == before) break;
    }
  }
};

std::array<Family, slots.size()> families;

void Signal(std::size_t index, int signal) {
  const Slot& slot = slots[index];
  if (slot.ownSession) {
    SignalSession(slot.pid, signal);
    return;
  }
  const Family& family = families[index];
  for (std::size_t i = 0; i < family.count; ++i) ::kill(family.members[i], signal);
}

// Whether the program has ended. It is left unreaped, so that its pid stays
// its own until the kill: a reaped pid may be another process's by then.
bool Ended(const Slot& slot) {
  siginfo_t info{};
  const int result =
      ::waitid(P_PID, static_cast<id_t>(slot.pid), &info, WEXITED | WNOHANG | WNOWAIT);
  return result < 0 || info.si_pid == slot.pid;
}

// Reaps the program and keeps its status for its owner's later wait.
void Reap(Slot& slot) {
  int status = 0;
  if (::waitpid(slot.pid, &status, 0) != slot.pid) return;
  slot.status = status;
  slot.reaped = 1;
}

extern "C" void EndProgramsAndFrontEnd(int signal) {
  EndRunningPrograms();
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

extern "C" void EndProgramsAtExit() {
  EndRunningPrograms();
}

void TakeEndingSignals() {
  static const bool atExit = std::atexit(EndProgramsAtExit) == 0;
  static_cast<void>(atExit);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // An ignored signal stays ignored; a handler of the host's own (the
    // terminal's) ends the programs itself.
    replaced[i] =
        previousActions[i].sa_handler == SIG_DFL && (previousActions[i].sa_flags & SA_SIGINFO) == 0;
    if (!replaced[i]) continue;
    struct sigaction action {};
    action.sa_handler = EndProgramsAndFrontEnd;
    sigfillset(&action.sa_mask);
    ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

void GiveBackEndingSignals() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (replaced[i]) ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    replaced[i] = false;
  }
}

}  // namespace

RunningProgram::RunningProgram(int pid, bool ownSession) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].pid != 0) continue;
    slots[i].ownSession = ownSession ? 1 : 0;
    slots[i].reaped = 0;
    slots[i].pid = pid;
    slot_ = static_cast<int>(i);
    if (marked++ == 0) TakeEndingSignals();
    return;
  }
}

RunningProgram::~RunningProgram() {
  if (slot_ < 0) return;
  slots[static_cast<std::size_t>(slot_)].pid = 0;
  if (--marked == 0) GiveBackEndingSignals();
}

std::optional<int> RunningProgram::ReapedStatus() const {
  if (slot_ < 0) return std::nullopt;
  const Slot& slot = slots[static_cast<std::size_t>(slot_)];
  if (slot.reaped == 0) return std::nullopt;
  return static_cast<int>(slot.status);
}

void EndRunningPrograms() {
  bool any = false;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].pid == 0) continue;
    if (!slots[i].ownSession) families[i].Gather(slots[i].pid);
    Signal(i, SIGHUP);
    Signal(i, SIGCONT);  // a stopped program could not take the hang-up
    any = true;
  }
  if (!any) return;
  const auto nanoseconds = std::chrono::nanoseconds(kHangUpGrace).count();
  for (long waited = 0; waited < nanoseconds; waited += kLookEveryNanoseconds) {
    bool allEnded = true;
    for (const Slot& slot : slots) {
      if (slot.pid != 0 && !Ended(slot)) allEnded = false;
    }
    if (allEnded) break;
    const timespec look{0, kLookEveryNanoseconds};
    ::nanosleep(&look, nullptr);
  }
  // What is left goes too, also when the program itself has ended; a killed
  // program is reaped, so that no trace of it outlives the front end.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].pid == 0) continue;
    Signal(i, SIGKILL);
    Reap(slots[i]);
  }
}

void SignalSession(int session, int signal) {
  const bool listed = ForEachProcess([&](pid_t pid) {
    if (::getsid(pid) == session) ::kill(pid, signal);
  });
  if (!listed) ::kill(-session, signal);  // without /proc: the leader's group at least
}

}  // namespace tivro::os
