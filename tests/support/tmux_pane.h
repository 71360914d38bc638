// A program in a pane of its own tmux server, for end-to-end tests of the
// terminal: keys sent as a user types them, the pane read back as text.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "support/state_limit.h"

namespace tivro::testing {

// The standard output of a shell command.
std::string ShellOutput(const std::string& command);

// Whether the condition holds within the time; asked every 50 ms.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds within = kStateLimit);

// Line `line` (1-based) of a text; empty past its end.
std::string LineOf(const std::string& text, int line);

class TmuxPane {
 public:
  // Starts `command` (run by sh) in an 80x30 pane without a display; the
  // server's socket is `socket`.
  TmuxPane(std::string socket, const std::string& environment, const std::string& command);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string Tmux(const std::string& arguments) const;
  std::string Text() const;                          // what the pane shows
  std::string Line(int line) const;                  // 1-based
  void Keys(const std::string& keys) const;          // tmux send-keys arguments
  void CopyOutputTo(const std::string& file) const;  // every byte the program writes from now on

 private:
  std::string socket_;
};

}  // namespace tivro::testing
