// A program on a pseudo-terminal of its own: it is the leader of a new
// session whose controlling terminal is the pty, sized 80x25, with TERM,
// LINES and COLUMNS saying so; the rest of the environment is passed on.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/child_process.h"
#include "os/running_programs.h"

namespace tivro::console {

inline constexpr std::string_view kConsoleTerminalType = "xterm-256color";

class PtySession {
 public:
  // Nothing when the program cannot be executed. A lack of processes,
  // terminals or memory is a run-time error.
  static std::optional<PtySession> Start(const std::string& path, const os::CommandLine& command,
                                         int rows, int columns);

  PtySession(PtySession&& other) noexcept;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  PtySession& operator=(PtySession&&) = delete;
  // Hangs up while the program still runs.
  ~PtySession();

  // The terminal's end that the emulator reads and writes; -1 once hung up.
  int Terminal() const { return master_; }
  // The program's process id, which is also its session's.
  int Session() const { return session_; }
  // The program's end of the terminal, /dev/pts/N.
  const std::string& TerminalName() const { return terminalName_; }

  // What the program has written, without waiting; 0 when nothing is there
  // now or the terminal is closed.
  std::size_t Read(char* buffer, std::size_t size);
  // Whether the program side has closed the terminal: nothing more will come.
  bool Closed() const { return closed_; }
  // Bytes for the program's input; what its full input queue cannot take is
  // dropped, as keys are when nobody reads them.
  void Write(std::string_view bytes);

  // The exit code once the program has ended (128 + signal when killed).
  std::optional<int> PollExit() { return program_.PollExit(); }
  // Waits up to `milliseconds` for the program to end, asleep: for a program
  // that closed the terminal, whose end is all that can still come.
  void AwaitExit(int milliseconds) const;

  // Closes the terminal, which hangs up the session (SIGHUP), and kills what
  // of the session is left once the program has ended or after `grace`.
  // Gives the program's exit code.
  int HangUp(std::chrono::milliseconds grace);

 private:
  PtySession(int master, int child, std::string terminalName);

  int master_ = -1;
  std::string terminalName_;
  int session_ = -1;  // -1 once moved from
  os::ChildProcess program_;
  bool closed_ = false;
};

}  // namespace tivro::console
