// tivroset in terminals that print what they do not understand (pyte, and
// libvterm): none of the start's queries shows before the first frame. And
// in a terminal that states an unbelievable size: the screen goes in cells.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/state_limit.h"

namespace tivro::testing {
namespace {

const std::string kFakeTerminal = std::string(TIVRO_TEST_DIR) + "/hosts/terminal/fake_terminal.py";
constexpr const char* kPython = "/usr/bin/python3";

bool PyteInstalled() {
  return RunBuiltProgram(kPython, {"-c", "import pyte"}).status == 0;
}

TEST(QueryEcho, PyteShowsNothingBeforeTheFirstFrame) {
  if (!PyteInstalled()) GTEST_SKIP() << "python3-pyte is not installed";
  ScratchDirectory home;
  CopyHome(home);
  const auto run = RunBuiltProgram(kPython, {kFakeTerminal, "pyte", home.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\n");
}

// libvterm answers; what it draws until the program first places the cursor
// is gathered glyph by glyph (a clearing would hide it from its screen).
TEST(QueryEcho, LibvtermShowsNothingBeforeTheFirstFrame) {
  ScratchDirectory home;
  CopyHome(home);
  int master = -1;
  winsize size{30, 80, 0, 0};
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(home.Path().c_str()) != 0) ::_exit(127);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("TIVRO_DISPLAY", "terminal", 1);
    ::execl("./tivroset", "./tivroset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  VTerm* vt = vterm_new(30, 80);
  vterm_set_utf8(vt, 1);
  VTermState* state = vterm_obtain_state(vt);
  VTermStateCallbacks callbacks{};
  callbacks.putglyph = [](VTermGlyphInfo* glyph, VTermPos, void* user) {
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && glyph->chars[k] != 0; ++k) {
      static_cast<std::string*>(user)->push_back(static_cast<char>(glyph->chars[k]));
    }
    return 1;
  };
  std::string shown;
  vterm_state_set_callbacks(state, &callbacks, &shown);
  vterm_state_reset(state, 1);
  vterm_output_set_callback(
      vt,
      [](const char* bytes, std::size_t length, void* user) {
        if (::write(*static_cast<int*>(user), bytes, length) < 0) return;
      },
      &master);
  const std::regex placed("\x1b\\[[0-9]*(;[0-9]*)?H");
  const auto deadline = std::chrono::steady_clock::now() + kStateLimit;
  std::string out;
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    pollfd in{master, POLLIN, 0};
    if (::poll(&in, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    std::string data(buffer, static_cast<std::size_t>(count));
    std::smatch match;
    framed = std::regex_search(data, match, placed);
    if (framed) data.resize(static_cast<std::size_t>(match.position(0)));
    vterm_input_write(vt, data.data(), data.size());
  }
  vterm_free(vt);
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  ::close(master);
  ASSERT_TRUE(framed) << "no frame came";
  EXPECT_EQ(shown, "");
}

// xterm with sixels, answering a text area of these pixels, on a
// pseudo-terminal that says it has these.
TEST(QueryEcho, SizesPastBeliefStartInCells) {
  struct Case {
    std::vector<std::string> pixels;  // answered, and the pseudo-terminal's
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"1320", "840"}, "images\n"},
      {{"2147483647", "2147483647"}, "cells\n"},
      {{"40000", "40000"}, "cells\n"},
      // The believable answer stands beside the pseudo-terminal's own.
      {{"1320", "840", "65535", "65535"}, "images\n"},
      {{"0", "0", "65535", "65535"}, "cells\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory home;
    CopyHome(home);
    std::vector<std::string> arguments = {kFakeTerminal, "xterm", home.Path().string()};
    arguments.insert(arguments.end(), c.pixels.begin(), c.pixels.end());
    const auto run = RunBuiltProgram(kPython, arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.shown) << ::testing::PrintToString(c.pixels);
  }
}

}  // namespace
}  // namespace tivro::testing
