// The programs the front end has running beside it end with it: on SIGTERM,
// SIGHUP or SIGINT, and on an exit from anywhere (the window's display gone),
// each is hung up and, after the grace, killed: a program on a terminal of
// its own with every process of its session, one on the front end's
// terminal with every process it started.
#pragma once

#include <chrono>
#include <optional>

namespace tivro::os {

// How long a hung-up program may take to end before it is killed.
inline constexpr std::chrono::milliseconds kHangUpGrace{1000};

// Marks a started program as running while the object lives. `ownSession`:
// the program leads a session of its own (on the console's terminal), which
// ends with it; else it shares the front end's session, and it and what it
// started are ended. While
// any is marked, the ending signals whose action is the default one end the
// marked programs first and then the front end as before.
class RunningProgram {
 public:
  RunningProgram(int pid, bool ownSession);
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram();

  // The wait status of the program once the ending of the programs has
  // reaped it, which its owner's wait then takes as its end.
  std::optional<int> ReapedStatus() const;

 private:
  int slot_ = -1;  // -1: more programs than places, not marked
};

// Hangs up every marked program (SIGHUP, SIGCONT), waits up to the grace for
// them and kills what is left (SIGKILL), then reaps them: until the kill a
// program stays unreaped, so that its pid is not another's. Async-signal-safe,
// for the handlers of the ending signals (the terminal's too).
void EndRunningPrograms();

// Sends the signal to every process of the session. Async-signal-safe.
void SignalSession(int session, int signal);

}  // namespace tivro::os
