// The emulated PC's console: a program the command processor starts runs on
// a pseudo-terminal whose other end is the PC's 80x25 colour text screen and
// its keyboard. The hosts drive it: they wait for its output, hand it the
// keys meant for the program and show the text screen.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "console/console_screen.h"
#include "console/pty_session.h"
#include "console/terminal_key.h"
#include "pc/command_processor.h"

namespace tivro::pc {
class Machine;
}  // namespace tivro::pc

namespace tivro::console {

// The status of a command that did not start: 0 for an empty one, else the
// not-found status.
int UnstartedStatus(const os::CommandLine& command);

class Console {
 public:
  // Starts the command's program on the text screen as it stands (switching
  // to the text mode from graphics), with 16 background colours while it
  // runs (the VGA's blink bit off until the console ends). Nothing when the
  // program is missing or cannot be executed; that is reported on the screen.
  static std::optional<Console> Start(pc::Machine& machine, const os::CommandLine& command);

  Console(Console&&) = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  Console& operator=(Console&&) = delete;
  // A program still running is hung up; the text screen stays as it left it.
  ~Console();

  // Puts what the program has written onto the text screen, without waiting;
  // true when anything came.
  bool TakeOutput();
  // The same after waiting up to `milliseconds` for output; once the program
  // has closed the terminal, the wait is for its end.
  bool AwaitOutput(int milliseconds);
  // The exit code once the program has ended and all it wrote is shown.
  std::optional<int> Ended();
  // Whether the program waits for input: all its processes blocked reading
  // the terminal or waiting for one that does (session_activity.h).
  bool WaitsForInput() const;

  void Press(const TerminalKey& key);
  void Type(std::string_view utf8);
  void Wheel(bool up, int row, int column);
  void MouseMove(int row, int column);
  void MouseButton(int button, bool down, int row, int column);

  // The terminal's end to watch for output; the program's process id.
  int Terminal() const { return session_->Terminal(); }
  int Session() const { return session_->Session(); }

  // Ends the program (hang-up, then a kill after the grace time); its exit code.
  int HangUp(std::chrono::milliseconds grace = os::kHangUpGrace);

 private:
  Console(pc::Machine& machine, PtySession session);
  void Show();

  pc::Machine* machine_;
  // Both on the heap: the emulator's callbacks hold them while the console moves.
  std::unique_ptr<PtySession> session_;
  std::unique_ptr<ConsoleScreen> screen_;
  std::optional<int> exitCode_;
};

}  // namespace tivro::console
