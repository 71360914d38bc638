/*
 * Exercises the rule that tells a program waiting for its user from one still on its way, at two
 * levels. The first test feeds WaitsWithoutEnd system call numbers with raw arguments and needs no
 * process. The second starts a real child on a pseudo-terminal and repeatedly asks
 * SessionWaitsForTerminal about its pid and terminal name.
 */
#include "console/session_activity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace tivro::console {
namespace {

using Arguments = std::array<std::uint64_t, 6>;
constexpr std::uint64_t kPointer = 0x7ffd1000;  // some address: a timeout is given
// A 32-bit int of -1 as it sits in a 64-bit argument, upper half zero; comparing all 64 bits with
// -1 would miss it.
constexpr std::uint64_t kMinusOne = 0xffffffff;

// poll and epoll_wait take the timeout as a number, ppoll, select and pselect6 as a pointer. A 0
// in its place therefore means "return at once" for poll, but "no timeout" for ppoll.
TEST(WaitingRule, AWaitWithoutEndIsOneWithoutATimeout) {
  const struct {
    const char* call;
    long number;
    Arguments arguments;
    bool waits;
  } cases[] = {
      {"poll, no timeout", SYS_poll, {kPointer, 1, kMinusOne}, true},
      {"poll, zero timeout", SYS_poll, {kPointer, 1, 0}, false},
      {"poll, a second", SYS_poll, {kPointer, 1, 1000}, false},
      {"ppoll, no timeout", SYS_ppoll, {kPointer, 1, 0, 0}, true},
      {"ppoll, a timeout", SYS_ppoll, {kPointer, 1, kPointer, 0}, false},
      // pselect6(nfds, readfds, writefds, exceptfds, timeout, sigmask)
      {"pselect6, no timeout", SYS_pselect6, {1, kPointer, 0, 0, 0, 0}, true},
      {"pselect6, a timeout", SYS_pselect6, {1, kPointer, 0, 0, kPointer, 0}, false},
      {"pselect6, a timeout and exceptfds",
       SYS_pselect6,
       {1, kPointer, 0, kPointer, kPointer, 0},
       false},
      {"select, no timeout", SYS_select, {1, kPointer, 0, 0, 0}, true},
      {"select, a timeout", SYS_select, {1, kPointer, 0, 0, kPointer}, false},
      {"epoll_wait, no timeout", SYS_epoll_wait, {3, kPointer, 1, kMinusOne}, true},
      {"epoll_wait, zero", SYS_epoll_wait, {3, kPointer, 1, 0}, false},
      {"nanosleep", SYS_nanosleep, {kPointer, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitsWithoutEnd(c.number, c.arguments), c.waits) << c.call;
}

// One of the small waiting programs in a session of its own on a
// pseudo-terminal of the test's, as the console starts its programs.
class WaitingProgram {
 public:
  explicit WaitingProgram(const char* mode) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::grantpt(master_);
    ::unlockpt(master_);
    char name[128];
    ::ptsname_r(master_, name, sizeof name);
    // Kept from before the fork, so parent and child use the same terminal name.
    terminal_ = name;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      // After setsid the child has no controlling terminal; opening this one without O_NOCTTY
      // makes it so on Linux.
      const int slave = ::open(name, O_RDWR);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::execl(TIVRO_SESSION_WAITER, TIVRO_SESSION_WAITER, mode, nullptr);
      ::_exit(127);
    }
  }
  // A copy would kill and reap the same child and close the same descriptor twice.
  WaitingProgram(const WaitingProgram&) = delete;
  WaitingProgram& operator=(const WaitingProgram&) = delete;
  // The negative pid reaches the whole process group that setsid created; the plain one catches a
  // child that has not got that far. Both come before waitpid, which would otherwise block on a
  // program that never ends.
  ~WaitingProgram() {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
  }
  // Whether the rule finds it waiting at some look within the time.
  bool FoundWaitingWithin(std::chrono::milliseconds time) const {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      // Early looks may find the child still before its exec or its waiting call, so one "no"
      // settles nothing and only the deadline does.
      if (SessionWaitsForTerminal(pid_, terminal_)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string terminal_;
};

TEST(WaitingRule, TellsAProgramThatWaitsForTheUserFromOneOnItsWay) {
  const struct {
    const char* mode;
    bool waits;
  } cases[] = {
      {"pselect", true},
      {"pselect-timeout", false},
      {"poll-zero", false},
      {"zombie-read", true},
  };
  for (const auto& c : cases) {
    const WaitingProgram program(c.mode);
    // Waiting is seen within a few seconds; not waiting is looked for a while.
    EXPECT_EQ(program.FoundWaitingWithin(std::chrono::milliseconds(c.waits ? 5000 : 500)), c.waits)
        << c.mode;
  }
}

}  // namespace
}  // namespace tivro::console
