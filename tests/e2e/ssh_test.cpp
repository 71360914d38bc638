// tivroset reached from another machine through a real sshd: with `ssh -X`
// the window comes over the forwarded X connection (where the X server
// refuses shared memory) and shows the headless runner's screen at scale 2,
// for the bytes of scale 1 on the connection, and ESC ends the login
// with nothing of the program's left running; with `ssh -tt` and no
// display the terminal shows the setup screen, and standard error says
// nothing unless a display was named and failed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ssh_session.h"
#include "e2e/window_pixels.h"
#include "e2e/x_session.h"
#include "os/png_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

constexpr Point kStartPointer{320, 360};  // where the front end puts it first
// What the connection carries at the window's scale of 2: the server scales
// the 640x480 picture, so the bytes are those of scale 1.
constexpr std::uint64_t kStartLimit = 1'400'000;
constexpr std::uint64_t kF5Limit = 40'000;
constexpr std::uint64_t kLetterLimit = 1'500;

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const auto& word : words) line += (line.empty() ? "" : " ") + ShellQuoted(word);
  return line;
}

class OverSsh : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingSshTools();
    if (!missing.empty()) GTEST_SKIP() << "missing " << missing << "; scripts/install-deps.sh";
    try {
      ssh_.emplace();
    } catch (const std::exception& error) {
      GTEST_SKIP() << "no sshd to log in to: " << error.what();
    }
    for (const ScratchDirectory* home : {&home_, &headless_}) {
      for (const auto& entry : fs::directory_iterator(TIVRO_HOME_DIR)) {
        if (entry.is_regular_file())
          fs::copy_file(entry.path(), home->Path() / entry.path().filename());
      }
    }
  }

  // The program in the scratch home on the far side, `environment` before it.
  // The scratch home is also its HOME: what it starts inherits that, and
  // keeps any files there.
  std::string Remote(const std::string& environment, const std::string& redirections = {}) const {
    return "cd " + ShellQuoted(home_.Path().string()) + " && " + environment +
           " HOME=" + ShellQuoted(home_.Path().string()) +
           " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" TIVRO_TEST_DIR
           "/e2e/window_leaks.supp:print_suppressions=0 ./tivroset" +
           redirections;
  }

  std::string HomeAssignment() const { return "HOME=" + home_.Path().string(); }

  // What the program started and left running, such as a session bus that
  // holds the forwarded display; each is ended.
  std::vector<int> LeftRunning() const {
    const std::vector<int> left = RunningWithEnvironment(HomeAssignment());
    for (const int pid : left) ::kill(pid, SIGKILL);
    return left;
  }

  void RunHeadless(const std::vector<std::string>& steps) const {
    std::vector<std::string> arguments{"--home", headless_.Path().string()};
    for (const auto& step : steps) arguments.insert(arguments.end(), {"-e", step});
    const auto result = RunBuiltProgram(headless_.File("tivroset-run"), arguments);
    ASSERT_EQ(result.status, 0) << result.err;
  }

  // Bytes on the connection once nothing more has passed for half a second.
  std::uint64_t BytesOnceQuiet() const {
    std::uint64_t last = ~std::uint64_t{0};
    WaitUntil(
        [&] {
          const std::uint64_t now = ssh_->Connection().Up() + ssh_->Connection().Down();
          if (now == last) return true;
          last = now;
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          return false;
        },
        kStateLimit);
    return last;
  }

  std::optional<SshServer> ssh_;
  ScratchDirectory home_;
  ScratchDirectory headless_;
};

TEST_F(OverSsh, TheForwardedWindowShowsTheScreenScaledForTheBytesOfScaleOne) {
  const std::string missing = MissingXTools();
  if (!missing.empty()) GTEST_SKIP() << "missing " << missing << "; scripts/install-deps.sh";
  ASSERT_NO_FATAL_FAILURE(RunHeadless(
      {"shot " + headless_.File("start.png"), "key F5", "type X", "key Enter", "key S"}));
  const std::string saved = headless_.Read("tivro.dat");
  XServer x;
  ScratchDirectory client;
  std::vector<std::string> command{"env", "DISPLAY=" + x.Display(),
                                   "XAUTHORITY=" + client.File("xauthority")};
  for (auto& word : ssh_->Ssh({"-X"}, Remote("PATH=.:$PATH"))) command.push_back(word);
  BesideProgram session(client.Path(), command);

  const auto found = x.SearchWindows({"--name", "^tivroset$"});
  ASSERT_EQ(found.status, 0) << "no window; ssh said: " << session.Err();
  const std::string window = found.out.substr(0, found.out.find('\n'));
  const os::PngImage start = os::ReadPng(headless_.File("start.png"));
  int differing = 0;
  const auto showsStart = [&] {
    try {
      differing = Differences(x.Picture(window), start, kStartPointer);
    } catch (const std::runtime_error&) {  // not mapped yet
      differing = -1;
    }
    return differing == 0;
  };
  EXPECT_TRUE(WaitUntil(showsStart)) << differing << " pixels differ from the headless start";

  const std::uint64_t started = BytesOnceQuiet();
  x.Xdotool({"windowfocus", "--sync", window});
  x.Xdotool({"key", "F5"});
  const std::uint64_t edit = BytesOnceQuiet();
  x.Xdotool({"type", "X"});
  const std::uint64_t letter = BytesOnceQuiet() - edit;
  EXPECT_LT(started, kStartLimit) << "bytes on the connection to the first screen";
  EXPECT_LT(edit - started, kF5Limit) << "bytes on the connection for the edit field";
  EXPECT_LT(letter, kLetterLimit) << "bytes on the connection for one letter";
  RecordProperty("StartBytes", std::to_string(started));
  RecordProperty("F5Bytes", std::to_string(edit - started));
  RecordProperty("LetterBytes", std::to_string(letter));

  x.Xdotool({"key", "Return", "s"});
  EXPECT_TRUE(WaitUntil([&] { return home_.Read("tivro.dat") == saved; }))
      << "the data file is not the headless runner's";
  x.Xdotool({"key", "Escape"});
  EXPECT_EQ(session.WaitForExit(kStateLimit), 0) << session.Err();
  EXPECT_EQ(LeftRunning(), std::vector<int>{}) << "processes the program left (a session bus?)";
}

// In a tmux pane as the user's terminal: `ssh -tt` without X forwarding. The
// terminal backend shows the setup screen and ESC leaves it; standard error
// (kept in a file on the far side) says why only where a display was named.
TEST_F(OverSsh, TheTerminalShowsTheSetupScreenAndSaysWhyOnlyWhereADisplayFailed) {
  if (RunBuiltProgram("/usr/bin/env", {"sh", "-c", "command -v tmux"}).status != 0) {
    GTEST_SKIP() << "tmux is not installed; scripts/install-deps.sh";
  }
  const struct {
    std::string environment;
    std::string said;  // empty: nothing
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8", ""},
      {"env -u WAYLAND_DISPLAY DISPLAY=:1999 LANG=C.UTF-8",
       "tivroset: the window could not be opened: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    fs::remove(home_.File("err"));
    fs::remove(home_.File("status"));
    const std::string socket = home_.File("tmux");
    const auto tmux = [&](const std::vector<std::string>& arguments) {
      std::vector<std::string> command{"-u", "TMUX", "tmux", "-S", socket};
      command.insert(command.end(), arguments.begin(), arguments.end());
      return RunBuiltProgram("/usr/bin/env", command);
    };
    const std::string pane =
        ShellLine(ssh_->Ssh({"-tt"}, Remote(c.environment, " 2>err; echo $? >status"))) +
        "; sleep 60";
    home_.Write("tmux.conf", "");
    ASSERT_EQ(
        tmux({"-f", home_.File("tmux.conf"), "new-session", "-d", "-x", "80", "-y", "30", pane})
            .status,
        0);
    const auto shown = [&] { return tmux({"capture-pane", "-p", "-t", "0"}).out; };
    EXPECT_TRUE(WaitUntil([&] { return shown().find("Standardwerte") != std::string::npos; }))
        << shown();
    tmux({"send-keys", "-t", "0", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return home_.Read("status") == "0\n"; })) << shown();
    const std::string said = home_.Read("err");
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(said.find(c.said), 0u) << said;
      EXPECT_NE(said.find("; the terminal is used instead\n"), std::string::npos) << said;
      EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    tmux({"kill-server"});
  }
}

}  // namespace
}  // namespace tivro::testing
