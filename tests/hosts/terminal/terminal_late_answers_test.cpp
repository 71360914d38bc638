// A terminal whose answers to the start's queries come late (over a slow
// link), and a program that ends early: the answers are read before the
// terminal goes back to the shell, not left on its command line.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/terminal/terminal_host.h"

namespace tivro::terminal {
namespace {

// One round of the start's queries as the terminal answers it: after this
// long, these bytes.
struct Round {
  std::chrono::milliseconds delay;
  std::string answers;
};

// Standard input and output on a pseudo-terminal in the shell's cooked mode,
// for as long as this lives; a thread answers each round of queries (each
// ends with the primary device attributes) late, as a terminal far away does.
class SlowTerminal {
 public:
  explicit SlowTerminal(std::vector<Round> rounds) : rounds_(std::move(rounds)) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    ::setenv("TERM", "xterm", 1);
    ::setenv("TIVRO_TERMINAL", "cells", 1);
    std::fflush(stdout);
    savedIn_ = ::dup(STDIN_FILENO);
    savedOut_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    answerer_ = std::thread([this] { Answer(); });
  }
  ~SlowTerminal() {
    GiveBack();
    stop_ = true;
    if (answerer_.joinable()) answerer_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  bool Open() const { return savedOut_ >= 0; }
  void GiveBack() {
    std::fflush(stdout);
    if (savedOut_ < 0) return;
    ::dup2(savedIn_, STDIN_FILENO);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(savedIn_);
    ::close(savedOut_);
    savedOut_ = -1;
  }
  bool Answered() const { return answered_; }
  // What a shell reading the terminal now would get, typed or echoed.
  std::string LeftForTheShell() const {
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    std::string left;
    pollfd in{slave_, POLLIN, 0};
    while (::poll(&in, 1, 0) > 0) {
      char buffer[256];
      const ssize_t count = ::read(slave_, buffer, sizeof buffer);
      if (count <= 0) break;
      left.append(buffer, static_cast<std::size_t>(count));
    }
    return left;
  }

 private:
  void Answer() {
    std::string seen;
    std::size_t round = 0;
    while (!stop_) {
      pollfd out{master_, POLLIN, 0};
      if (::poll(&out, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) continue;
      seen.append(buffer, static_cast<std::size_t>(count));
      for (std::size_t end;
           round < rounds_.size() && (end = seen.find("\x1b[c")) != std::string::npos; ++round) {
        seen.erase(0, end + 3);
        std::this_thread::sleep_for(rounds_[round].delay);
        const std::string& answers = rounds_[round].answers;
        if (::write(master_, answers.data(), answers.size()) <= 0) return;
      }
      answered_ = round == rounds_.size();
    }
  }

  std::vector<Round> rounds_;
  int master_ = -1;
  int slave_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> answered_{false};
  std::thread answerer_;
};

// tmux is asked one round; xterm a second, for its modes, once it answered
// the first.
TEST(TerminalLateAnswers, LeaveNothingOnTheCommandLine) {
  using std::chrono::milliseconds;
  const std::vector<std::vector<Round>> cases = {
      {{milliseconds(450), "\x1b[>84;0;0c\x1b[?1;2c"}},  // past the start's wait
      {{milliseconds(0), "\x1b[>41;379;0c\x1b[?64;1;2c"},
       {milliseconds(450), "\x1b[?1016;1$y\x1b[?1036;1$y\x1b[4;480;640t\x1b[?64;1;2c"}},
  };
  for (const std::vector<Round>& rounds : cases) {
    SlowTerminal terminal(rounds);
    if (!terminal.Open()) GTEST_SKIP() << "no pseudo-terminal to be had";
    {
      TerminalHost host;
      host.DisplayAvailable();  // the start: the queries go out
    }                           // an early end
    terminal.GiveBack();
    for (int waited = 0; waited < 200 && !terminal.Answered(); ++waited) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_TRUE(terminal.Answered()) << rounds.size() << " rounds";
    // An answer written just now would be there to read already.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(terminal.LeftForTheShell(), "") << rounds.size() << " rounds";
  }
}

}  // namespace
}  // namespace tivro::terminal
