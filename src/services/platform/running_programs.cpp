#include "services/platform/running_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace tivro::pc {
namespace {

// A front end runs one program at a time; a few places are plenty.
struct Slot {
  volatile std::sig_atomic_t pid = 0;  // 0: free
  volatile std::sig_atomic_t ownSession = 0;
};
std::array<Slot, 8> slots;
int marked = 0;  // changed outside the handlers only

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
std::array<bool, kEndingSignals.size()> replaced{};

constexpr long kLookEveryNanoseconds = 5'000'000;

void Signal(const Slot& slot, int signal) {
  if (slot.ownSession) {
    SignalSession(slot.pid, signal);
  } else {
    ::kill(slot.pid, signal);
  }
}

// Whether the program has ended; an ended one is reaped here, which its
// owner's later wait takes as an end too.
bool Ended(const Slot& slot) {
  int status = 0;
  const pid_t result = ::waitpid(slot.pid, &status, WNOHANG);
  return result == slot.pid || result < 0;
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

void EndRunningPrograms() {
  bool any = false;
  for (const Slot& slot : slots) {
    if (slot.pid == 0) continue;
    Signal(slot, SIGHUP);
    Signal(slot, SIGCONT);  // a stopped program could not take the hang-up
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
  // What is left of a session goes too, also when its leader has ended; a
  // killed program is reaped, so that no trace of it outlives the front end.
  for (Slot& slot : slots) {
    if (slot.pid == 0) continue;
    Signal(slot, SIGKILL);
    int status = 0;
    ::waitpid(slot.pid, &status, 0);
  }
}

void SignalSession(int session, int signal) {
  // Raw reads of /proc: no allocation, so a signal handler may do it too.
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) {
    ::kill(-session, signal);  // without /proc: the leader's group at least
    return;
  }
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
      if (*digit == '\0' && pid > 0 && ::getsid(pid) == session) ::kill(pid, signal);
    }
  }
  ::close(proc);
}

}  // namespace tivro::pc
