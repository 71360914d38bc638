// tivroset in a tmux pane of 80x30 with no display: what the pane shows, what
// keys and an SGR mouse click do, and the terminal's settings afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/tmux_pane.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ShellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    CopyHome(home_);
    socket_ = home_.File("tmux");
    // The status comes last: a test that sees it finds the settings taken after the end.
    const std::string inPane = "cd " + home_.Slashed() +
                               " && stty -g >stty.before && ./tivroset; s=\\$?;"
                               " stty -g >stty.after; echo \\$s >status; sleep 60";
    Tmux(
        "-f /dev/null new-session -d -x 80 -y 30 -e LANG=C.UTF-8 -e TIVRO_DISPLAY=terminal "
        "\"env -u DISPLAY -u WAYLAND_DISPLAY sh -c '" +
        inPane + "'\"");
    ASSERT_TRUE(Eventually([&] { return Pane().find("Standardwerte") != std::string::npos; }))
        << Pane();
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server");
  }

  std::string Tmux(const std::string& arguments) const {
    return ShellOutput("env -u TMUX tmux -S " + socket_ + " " + arguments + " 2>&1");
  }
  std::string Pane() const { return Tmux("capture-pane -p -t 0"); }
  std::string PaneLine(int line) const { return LineOf(Pane(), line); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t 0 " + keys); }
  void Pause() const { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }
  // Two texts at their rows: the setup screen, not the help text that names them.
  bool ShowsSetupScreen() const {
    return PaneLine(5).find("F2   1. Pfadang. für das Kopieren") != std::string::npos &&
           PaneLine(28).find("ESC= Hauptmenü") != std::string::npos;
  }
  bool Ended() const { return fs::exists(home_.File("status")) && !home_.Read("status").empty(); }

  ScratchDirectory home_;
  std::string socket_;
};

TEST_F(TerminalEndToEnd, LabelsKeysAndTheEnd) {
  const std::string pane = Pane();
  for (const char* label : {"F2   1. Pfadang. für das Kopieren", "F5   Name des Virenscanners",
                            "F10  Nach dem Kopieren/Backup", "T    Name des Textvorspanns",
                            "ESC= Hauptmenü", "Standardwerte", "S=Speichern"}) {
    EXPECT_NE(pane.find(label), std::string::npos) << label << "\n" << pane;
  }

  Keys("F5");
  Pause();
  Keys("-l 'A:\\SCAN'");
  Keys("Enter");
  Pause();
  Keys("S");
  const std::string before = home_.Read("tivro.dat");
  ASSERT_TRUE(Eventually([&] { return home_.Read("tivro.dat") != before; }));

  ScratchDirectory headless;
  CopyHome(headless);
  const auto run = RunBuiltProgram(headless.File("tivroset-run"),
                                   {"--home", headless.Path().string(), "-e", "key F5", "-e",
                                    "type A:\\SCAN", "-e", "key Enter", "-e", "key S"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(home_.Read("tivro.dat"), headless.Read("tivro.dat"));

  Keys("Escape");
  ASSERT_TRUE(Eventually([&] { return Ended(); }));
  EXPECT_EQ(home_.Read("status"), "0\n");
  EXPECT_EQ(home_.Read("stty.after"), home_.Read("stty.before"));
}

// A left click on row F7's label (column 20, line 15), pressed and let go in
// one SGR report each, picks the row: typed text lands in its value.
TEST_F(TerminalEndToEnd, SgrClickPicksARow) {
  Keys("-H 1b 5b 3c 30 3b 32 30 3b 31 35 4d 1b 5b 3c 30 3b 32 30 3b 31 35 6d");
  Pause();
  Keys("-l XYZ");
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return PaneLine(15).find("XYZ") != std::string::npos; })) << Pane();
  EXPECT_NE(PaneLine(15).find("Externes Backupprogramm"), std::string::npos);
}

// The help viewer runs on the terminal's own screen and the setup screen comes
// back after it; a hand-over leaves the terminal as it was before the program
// starts, and the program's status is the front end's.
TEST_F(TerminalEndToEnd, ProgramsRunOnTheSameTerminal) {
  home_.Write("vurn.exe",
              "#!/bin/sh\nstty -g >stty.inside\necho vurn.exe wurde gestartet\nexit 23\n");
  fs::permissions(home_.File("vurn.exe"), fs::perms::owner_all);

  Keys("F1");
  ASSERT_TRUE(Eventually([&] {
    return Pane().find("Esc, Eingabe, q: zur") != std::string::npos;  // the viewer's status line
  })) << Pane();
  EXPECT_FALSE(ShowsSetupScreen());
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return ShowsSetupScreen(); })) << Pane();

  Keys("M-l");
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_EQ(home_.Read("status"), "23\n");
  EXPECT_EQ(home_.Read("stty.inside"), home_.Read("stty.before"));
  EXPECT_NE(Pane().find("vurn.exe wurde gestartet"), std::string::npos) << Pane();
}

// Too small a terminal asks for room in German; made large enough again, it
// shows the screen again.
TEST_F(TerminalEndToEnd, ASmallTerminalAsksForRoom) {
  Tmux("resize-window -t 0 -x 60 -y 20");
  ASSERT_TRUE(Eventually([&] {
    return Pane().find("Bitte auf mindestens 80×30 Zeichen") != std::string::npos;
  })) << Pane();
  EXPECT_NE(Pane().find("Das Terminal ist zu klein."), std::string::npos);
  Tmux("resize-window -t 0 -x 80 -y 30");
  EXPECT_TRUE(Eventually([&] { return ShowsSetupScreen(); })) << Pane();
}

// A signal ends the program as it would without us, with the terminal's
// settings and its own screen given back first.
class TerminalSignals : public TerminalEndToEnd,
                        public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(TerminalSignals, GiveTheTerminalBack) {
  const std::string shell = Tmux("display -p -t 0 '#{pane_pid}'");
  const std::string program = ShellOutput("pgrep -P " + shell.substr(0, shell.find('\n')));
  ASSERT_FALSE(program.empty());
  ShellOutput(std::string("kill -") + GetParam().first + " " +
              program.substr(0, program.find('\n')));
  ASSERT_TRUE(Eventually([&] { return Ended(); }));
  EXPECT_EQ(home_.Read("status"), std::to_string(GetParam().second) + "\n");
  EXPECT_EQ(home_.Read("stty.after"), home_.Read("stty.before"));
  EXPECT_EQ(Pane().find("Standardwerte"), std::string::npos) << Pane();
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignals,
                         ::testing::Values(std::pair{"TERM", 143}, std::pair{"HUP", 129},
                                           std::pair{"INT", 130}, std::pair{"SEGV", 139}));

}  // namespace
}  // namespace tivro::testing
