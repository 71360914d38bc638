/*
 * Drives a tmux server through shell commands. The constructor starts the server on the given
 * socket, the other methods reach it through Tmux and ShellOutput, and the destructor kills it.
 * The program answers keys in its own time, so reads of the pane belong inside Eventually.
 */
#include "support/tmux_pane.h"

#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

namespace tivro::testing {

std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
    ::pclose(pipe);
  }
  return out;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look: a condition met during the final sleep still counts, and a zero time still asks
  // once.
  return condition();
}

std::string LineOf(const std::string& text, int line) {
  std::size_t start = 0;
  for (int k = 1; k < line && start != std::string::npos; ++k) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  return text.substr(start, text.find('\n', start) - start);
}

TmuxPane::TmuxPane(std::string socket, const std::string& environment, const std::string& command)
    : socket_(std::move(socket)) {
  // No configuration of the user's or the system's: an empty one beside the socket.
  std::ofstream(socket_ + ".conf").flush();
  // The command stands in single quotes within double quotes, so it must hold neither kind.
  Tmux("-f " + socket_ + ".conf new-session -d -x 80 -y 30 -e LANG=C.UTF-8 " + environment +
       " \"env -u DISPLAY -u WAYLAND_DISPLAY sh -c '" + command + "'\"");
}

TmuxPane::~TmuxPane() {
  Tmux("kill-server");
}

std::string TmuxPane::Tmux(const std::string& arguments) const {
  return ShellOutput("env -u TMUX tmux -S " + socket_ + " " + arguments + " 2>&1");
}

std::string TmuxPane::Text() const {
  return Tmux("capture-pane -p -t 0");
}

std::string TmuxPane::Line(int line) const {
  return LineOf(Text(), line);
}

void TmuxPane::Keys(const std::string& keys) const {
  Tmux("send-keys -t 0 " + keys);
}

void TmuxPane::CopyOutputTo(const std::string& file) const {
  // With -o, a second call while the pipe is open closes it.
  Tmux("pipe-pane -o -t 0 'cat >>" + file + "'");
}

}  // namespace tivro::testing
