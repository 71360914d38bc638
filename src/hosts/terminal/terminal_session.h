// The terminal while the setup screen owns it: raw input, the alternate
// screen, mouse reports, no cursor. Whatever way the program goes (it ends,
// hands over, fails, is sent a signal, loses its connection), the terminal
// gets its settings and its screen back.
//
// One session at a time: the signal handlers restore the one that is active.
#pragma once

#include <string>
#include <string_view>

namespace tivro::terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;  // 0 where the terminal does not say
  int pixelHeight = 0;
  bool operator==(const TerminalSize&) const = default;
};

class TerminalSession {
 public:
  TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  // Takes the terminal over; again after Leave, to come back to it.
  void Enter();
  // Gives the terminal back as it was before Enter.
  void Leave();
  bool Active() const { return active_; }
  // For a program that runs on the terminal and comes back: the terminal as
  // it was before Enter, but Ctrl+C and Ctrl+\ are the program's alone.
  void LendToProgram();
  void TakeBack();
  // Turns a DEC private mode on for as long as the session has the terminal.
  void TurnOn(int mode);

  void Write(std::string_view bytes);
  // Waits up to `milliseconds` (-1: without end) for input and appends what
  // came. False once the input has ended (the connection is gone).
  bool Read(std::string& into, int milliseconds);
  // Whether the terminal changed size, or came back from a stop, since the
  // last call: what it shows must be drawn again.
  bool TakeRedrawNeed();
  TerminalSize Size() const;

 private:
  std::string enter_;  // what takes the terminal over, and what gives it back
  std::string leave_;
  bool active_ = false;
  bool inputEnded_ = false;
};

}  // namespace tivro::terminal
