// tivroset in a tmux pane of 80x30 (or as small as terminals open) with no display: what the pane
// shows, what keys and an SGR mouse click do, and the terminal's settings afterwards.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/terminal/terminal_window.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/tmux_pane.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

// The pane's terminal modes as tmux keeps them: mouse reporting, wrapping at
// the right edge, the cursor shown, the alternate screen.
constexpr const char* kPaneModes =
    "'#{mouse_any_flag} #{wrap_flag} #{cursor_flag} #{alternate_on}'";

// tivroset is started from an interactive shell without line editing, which
// leaves the terminal's settings alone and gives job control (Ctrl+Z, fg).
class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ShellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    CopyHome(home_);
    socket_ = home_.File("tmux");
    // The status comes last: a test that sees it finds the settings taken after the end.
    // Ctrl+C typed reaches the whole job: the script outlives it to tell the status.
    home_.Write("run.sh",
                "trap : INT\nstty -g >stty.before\n./tivroset \"$@\"\ns=$?\n"
                "stty -g >stty.after\necho $s >status\n");
    home_.Write("tmux.conf", "");
    Tmux("-f " + home_.File("tmux.conf") + " new-session -d -x 80 -y " + std::to_string(Rows()) +
         " -e LANG=C.UTF-8 -e TIVRO_DISPLAY=terminal -e PS1='$ ' -c " + home_.Slashed() + " " +
         Environment() +
         " \"env -u DISPLAY -u WAYLAND_DISPLAY bash --norc --noprofile --noediting -i\"");
    // The shell's prompt.
    ASSERT_TRUE(Eventually([&] { return Pane().find_first_not_of(" \n") != std::string::npos; }))
        << Pane();
    modesBefore_ = Tmux(std::string("display -p -t 0 ") + kPaneModes);
    home_.Write("screenrc", "startup_message off\n");
    Tmux("pipe-pane -t 0 -o 'cat >>" + home_.File("output") + "'");
    Keys("-l '" + Command() + "'");
    Keys("Enter");
    if (!StartsTheScreen()) return;
    ASSERT_TRUE(Eventually([&] { return Pane().find("Standardwerte") != std::string::npos; }))
        << Pane();
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server");
  }
  virtual int Rows() const { return 30; }
  // More of the program's environment, as tmux new-session options.
  virtual std::string Environment() const { return ""; }
  // What the shell runs.
  virtual std::string Command() const { return "sh run.sh"; }
  virtual bool StartsTheScreen() const { return true; }

  std::string Tmux(const std::string& arguments) const {
    return ShellOutput("env -u TMUX tmux -S " + socket_ + " " + arguments + " 2>&1");
  }
  std::string Pane() const { return Tmux("capture-pane -p -t 0"); }
  // With colours and underlines: what changes when a row is picked.
  std::string PaneLook() const { return Tmux("capture-pane -e -p -t 0"); }
  std::string Modes() const { return Tmux(std::string("display -p -t 0 ") + kPaneModes); }
  std::string PaneLine(int line) const { return LineOf(Pane(), line); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t 0 " + keys); }
  // Sends keys and waits until the pane shows what they did.
  ::testing::AssertionResult KeysChangingThePane(const std::string& keys) const {
    const std::string before = PaneLook();
    Keys(keys);
    if (Eventually([&] { return PaneLook() != before; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << keys << " changed nothing:\n" << Pane();
  }
  std::string PanePid() const {
    const std::string shell = Tmux("display -p -t 0 '#{pane_pid}'");
    return shell.substr(0, shell.find('\n'));
  }
  std::string ProgramId() const {
    const std::string id = ShellOutput("pgrep -x tivroset -s " + PanePid());
    return id.substr(0, id.find('\n'));
  }
  // Two texts at their rows: the setup screen, not the help text that names them.
  bool ShowsSetupScreen() const {
    return PaneLine(5).find("F2   1. Pfadang. für das Kopieren") != std::string::npos &&
           PaneLine(28).find("ESC= Hauptmenü") != std::string::npos;
  }
  bool Ended() const { return fs::exists(home_.File("status")) && !home_.Read("status").empty(); }
  // The program has ended with `status` and given the terminal back as it was.
  void ExpectGivenBack(int status) const {
    ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
    EXPECT_EQ(home_.Read("status"), std::to_string(status) + "\n");
    EXPECT_EQ(home_.Read("stty.after"), home_.Read("stty.before"));
    EXPECT_EQ(Modes(), modesBefore_);
    EXPECT_EQ(Pane().find("Standardwerte"), std::string::npos) << Pane();
  }

  // Enter and S after `typed` went into the field `key` opened: the data
  // file is as the headless runner saves it after the same.
  void ExpectSavedAsTheRunnerSaves(const std::string& key, const std::string& typed) const {
    const std::string before = home_.Read("tivro.dat");
    Keys("Enter");
    Keys("S");
    ASSERT_TRUE(Eventually([&] { return home_.Read("tivro.dat") != before; })) << Pane();
    ScratchDirectory headless;
    CopyHome(headless);
    const auto run = RunBuiltProgram(headless.File("tivroset-run"),
                                     {"--home", headless.Path().string(), "-e", "key " + key, "-e",
                                      "type " + typed, "-e", "key Enter", "-e", "key S"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(home_.Read("tivro.dat"), headless.Read("tivro.dat"));
  }

  ScratchDirectory home_;
  std::string socket_;
  std::string modesBefore_;
};

TEST_F(TerminalEndToEnd, LabelsKeysAndTheEnd) {
  const std::string pane = Pane();
  for (const char* label : {"F2   1. Pfadang. für das Kopieren", "F5   Name des Virenscanners",
                            "F10  Nach dem Kopieren/Backup", "T    Name des Textvorspanns",
                            "ESC= Hauptmenü", "Standardwerte", "S=Speichern"}) {
    EXPECT_NE(pane.find(label), std::string::npos) << label << "\n" << pane;
  }
  EXPECT_EQ(Modes(), "1 0 0 1\n");  // clicks reported, no wrapping, no cursor, own screen

  ASSERT_TRUE(KeysChangingThePane("F5"));
  Keys("-l 'A:\\SCAN'");
  ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheRunnerSaves("F5", "A:\\SCAN"));

  Keys("Escape");
  ExpectGivenBack(0);
}

// A paste longer than the 15 keys of the type-ahead buffer arrives whole.
TEST_F(TerminalEndToEnd, APasteArrivesWhole) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ASSERT_TRUE(KeysChangingThePane("F6"));
  Tmux("set-buffer " + letters);
  Tmux("paste-buffer -t 0");
  Keys("Enter");
  Keys("S");
  ASSERT_TRUE(Eventually([&] {
    return home_.Read("tivro.dat").find(letters) != std::string::npos;
  })) << Pane();
  ASSERT_TRUE(KeysChangingThePane("Escape"));
  ExpectGivenBack(0);
}

// Bytes as tmux's send-keys -H takes them.
std::string Hex(const std::string& bytes) {
  std::string hex = "-H";
  for (const char byte : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(byte));
    hex += std::string(" ") + two;
  }
  return hex;
}

// What crashed the program (sequences libtermkey cannot take), stray bytes of
// a UTF-8 terminal that were taken for Alt (0xCC for Alt+L, the hand-over),
// an APC answer and late device attributes: the program goes on, nothing
// is typed, and the data file stays as it was.
TEST_F(TerminalEndToEnd, HostileBytesChangeNothing) {
  const std::string before = home_.Read("tivro.dat");
  const std::string scannerRow = PaneLine(11);
  ASSERT_NE(scannerRow.find("SCAN"), std::string::npos) << Pane();
  const std::vector<std::string> hostile = {
      "\x1b[$R", "\x1b[<R", "\x1b[>1;2R",         "\xcc ",
      "\xf9",    "\xfa",    "\x1b_Gi=1;OK\x1b\\", "\x1b[>84;0;0c\x1b[?1;2c"};
  ASSERT_TRUE(KeysChangingThePane("F5"));
  for (const auto& bytes : hostile) Keys(Hex(bytes));
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return PaneLine(11) == scannerRow; })) << Pane();
  for (const auto& bytes : hostile) Keys(Hex(bytes));
  ASSERT_TRUE(KeysChangingThePane("F5"));  // still running, and reading keys
  Keys("Escape");
  ASSERT_TRUE(Eventually([&] { return PaneLine(11) == scannerRow; })) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
  EXPECT_EQ(home_.Read("tivro.dat"), before);
}

// A fast spin of the wheel and a 4 KB paste in one write, into an open
// field: every byte arrives, and only the pasted text is typed.
TEST_F(TerminalEndToEnd, WheelAndALongPasteInOneWriteArriveWhole) {
  std::string text;
  for (int i = 0; i < 4096; ++i) text += static_cast<char>('A' + i % 26);
  std::string wheel;
  for (int i = 0; i < 40; ++i) wheel += "\x1b[<65;20;" + std::to_string(5 + i % 3) + "M";
  ASSERT_TRUE(KeysChangingThePane("F6"));
  Keys(Hex(wheel + "\x1b[200~" + text + "\x1b[201~"));
  ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheRunnerSaves("F6", text));
  Keys("Escape");
  ExpectGivenBack(0);
}

// A paste on the setup screen runs nothing ("S" would save, "w" take the
// defaults): it goes, with the bell.
TEST_F(TerminalEndToEnd, APasteOnTheSetupScreenRunsNothing) {
  const std::string before = home_.Read("tivro.dat");
  Tmux("new-window -d");  // the bell is flagged on a window that is not in view
  Tmux("set-buffer 'Sw s'");
  Tmux("paste-buffer -p -t 0");  // bracketed, as the program asked for
  ASSERT_TRUE(Eventually([&] { return Tmux("display -p -t :0 '#{window_bell_flag}'") == "1\n"; }))
      << Pane();
  EXPECT_TRUE(ShowsSetupScreen()) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
  EXPECT_EQ(home_.Read("tivro.dat"), before);
}

// A left click on row F7's label (column 20, line 15), pressed and let go in
// one SGR report each, picks the row: typed text lands in its value.
constexpr const char* kClickOnF7 =
    "-H 1b 5b 3c 30 3b 32 30 3b 31 35 4d 1b 5b 3c 30 3b 32 30 3b 31 35 6d";

TEST_F(TerminalEndToEnd, SgrClickPicksARow) {
  ASSERT_TRUE(KeysChangingThePane(kClickOnF7));
  Keys("-l XYZ");
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return PaneLine(15).find("XYZ") != std::string::npos; })) << Pane();
  EXPECT_NE(PaneLine(15).find("Externes Backupprogramm"), std::string::npos);
}

// ESC and, at once, a click: the ESC is not lost with the report; it
// cancels the edit of F5.
TEST_F(TerminalEndToEnd, EscFollowedAtOnceByAClickKeepsTheEsc) {
  ASSERT_TRUE(KeysChangingThePane("F5"));
  ASSERT_TRUE(Eventually([&] { return PaneLine(11).find("SCAN▒") != std::string::npos; }));
  Keys(std::string("-H 1b ") + (kClickOnF7 + 3));
  EXPECT_TRUE(Eventually([&] { return PaneLine(11).find("▒") == std::string::npos; })) << Pane();
}

// Ctrl+Z gives the shell its terminal back as it was; fg brings the screen
// back with its modes, and clicks still land on their rows.
TEST_F(TerminalEndToEnd, StoppedAndContinued) {
  const std::string tty = Tmux("display -p -t 0 '#{pane_tty}'");
  Keys("C-z");
  // The shell reports the job stopped once the script stops, and may say so
  // before the program has left its screen: the processes tell.
  ASSERT_TRUE(Eventually([&] {
    return ProgramStopped({"-x", "sh|tivroset", "-s", PanePid()});
  })) << Pane();
  EXPECT_EQ(Modes(), modesBefore_);
  EXPECT_EQ(ShellOutput("stty -g -F " + tty), home_.Read("stty.before"));
  Keys("-l fg");
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return ShowsSetupScreen(); })) << Pane();
  EXPECT_EQ(Modes(), "1 0 0 1\n");
  ASSERT_TRUE(KeysChangingThePane(kClickOnF7));
  Keys("-l XYZ");
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return PaneLine(15).find("XYZ") != std::string::npos; })) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
}

// Ctrl+C typed ends the program as it ends a shell command.
TEST_F(TerminalEndToEnd, CtrlCEnds) {
  Keys("C-c");
  ExpectGivenBack(130);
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
  EXPECT_EQ(Modes(), "1 0 0 1\n");

  Keys("M-l");
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_EQ(home_.Read("status"), "23\n");
  EXPECT_EQ(home_.Read("stty.inside"), home_.Read("stty.before"));
  EXPECT_EQ(Modes(), modesBefore_);
  EXPECT_NE(Pane().find("vurn.exe wurde gestartet"), std::string::npos) << Pane();
  EXPECT_EQ(Pane().find("Lade Hilfedatei"), std::string::npos) << Pane();
}

// Too small a terminal asks for room in German; keys typed meanwhile go with
// the bell and change nothing. Made large enough again, it shows the screen.
TEST_F(TerminalEndToEnd, ASmallTerminalAsksForRoom) {
  const std::string before = home_.Read("tivro.dat");
  Tmux("resize-window -t 0 -x 60 -y 20");
  ASSERT_TRUE(Eventually([&] {
    return Pane().find("Bitte auf mindestens 80×13 Zeichen") != std::string::npos;
  })) << Pane();
  EXPECT_NE(Pane().find("Das Terminal ist zu klein."), std::string::npos);
  Tmux("new-window -d");  // the bell is flagged on a window that is not in view
  Keys("F5");
  Keys("-l XYZ");
  Keys("Enter");
  Keys("S");
  ASSERT_TRUE(Eventually([&] { return Tmux("display -p -t :0 '#{window_bell_flag}'") == "1\n"; }));
  Tmux("resize-window -t 0 -x 80 -y 30");
  EXPECT_TRUE(Eventually([&] { return ShowsSetupScreen(); })) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
  EXPECT_EQ(home_.Read("tivro.dat"), before);
}

// Smaller than even the rows with text need, the message says how to leave,
// and ESC does.
TEST_F(TerminalEndToEnd, EscLeavesATerminalTooSmall) {
  Tmux("resize-window -t 0 -x 80 -y 12");
  ASSERT_TRUE(Eventually([&] {
    return Pane().find("ESC beendet das Programm.") != std::string::npos;
  })) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
}

// At the sizes terminals open with, the rows without text fold away: every
// text is on the screen, and a click lands on the row shown where it is.
class TerminalOfDefaultSize : public TerminalEndToEnd, public ::testing::WithParamInterface<int> {
 protected:
  int Rows() const override { return GetParam(); }
  int LineWith(const std::string& text) const {
    const std::string pane = Pane();
    const std::size_t at = pane.find(text);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(pane.begin(), pane.begin() + at, '\n'));
  }
};

TEST_P(TerminalOfDefaultSize, ShowsEveryTextAndTakesClicks) {
  const std::string pane = Pane();
  for (const char* text :
       {"tivro Einstellungen", "F2   1. Pfadang. für das Kopieren     A:\\",
        "F3   2. Pfadang. für das Kopieren     B:\\", "F4   Pfad für Arbeitsverzeichnis      C:\\",
        "F5   Name des Virenscanners           SCAN",
        "F6   Optionen für den Virenscanner    /SUB /A", "F7   Externes Backupprogramm",
        "F8   Setup-Name für MSBACKUP          TIVRO-CF.SET", "F9   Vor jedem Packen löschen",
        "F10  Nach dem Kopieren/Backup         Quelldatei nicht löschen",
        "T    Name des Textvorspanns", "B    Archivieren mit Pfadstruktur",
        "C    Packen ohne Codewort", "ESC= Hauptmenü", "Standardwerte", "S=Speichern", "? Hilfe"}) {
    EXPECT_NE(pane.find(text), std::string::npos) << text << "\n" << pane;
  }
  const int line = LineWith("F5   Name des Virenscanners");
  ASSERT_GT(line, 0) << pane;
  // Pressed and let go on the label's column 20.
  std::string at = "3b 32 30 3b ";
  for (const char digit : std::to_string(line)) at += fmt::format("{:02x} ", digit);
  ASSERT_TRUE(KeysChangingThePane("-H 1b 5b 3c 30 " + at + "4d 1b 5b 3c 30 " + at + "6d"));
  Keys("-l XYZ");
  ASSERT_TRUE(Eventually([&] { return PaneLine(line).find("SCANXYZ▒") != std::string::npos; }))
      << Pane();
  Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return PaneLine(line).find("▒") == std::string::npos; })) << Pane();
  EXPECT_NE(PaneLine(line).find("SCANXYZ"), std::string::npos) << Pane();
}

INSTANTIATE_TEST_SUITE_P(XtermAndLinuxConsole, TerminalOfDefaultSize, ::testing::Values(24, 25));

// GNU screen holds a lone ESC back while mouse reports are on: there the
// screen asks for none, and Esc leaves at once.
class TerminalInScreen : public TerminalEndToEnd {
 protected:
  void SetUp() override {
    if (ShellOutput("command -v screen").empty()) GTEST_SKIP() << "GNU screen is not installed";
    TerminalEndToEnd::SetUp();
  }
  // screen outlives the tmux server: its sessions are kept apart and ended.
  void TearDown() override {
    ShellOutput("SCREENDIR=" + Screens() + " screen -S test -X quit");
    TerminalEndToEnd::TearDown();
  }
  std::string Screens() const { return home_.File("screens"); }
  std::string Command() const override {
    return "env -u STY SCREENDIR=" + Screens() + " screen -S test -c screenrc sh run.sh";
  }
};

TEST_F(TerminalInScreen, ALoneEscLeaves) {
  Keys("Escape");
  ExpectGivenBack(0);
}

// GNU screen has no alternate screen unless it is told to: the screen is
// cleared before the program leaves, so nothing of it stays in the window.
class TerminalInScreenWithoutAltscreen : public TerminalInScreen {
 protected:
  std::string Command() const override {
    return "env -u STY SCREENDIR=" + Screens() +
           " screen -S test -c screenrc sh -c \"sh run.sh; sleep 60\"";
  }
};

TEST_F(TerminalInScreenWithoutAltscreen, LeavesNothingBehind) {
  Keys("Escape");
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_EQ(home_.Read("status"), "0\n");
  EXPECT_EQ(Pane().find("Standardwerte"), std::string::npos) << Pane();
  EXPECT_EQ(Pane().find("Pfadang"), std::string::npos) << Pane();
}

// The colours the terminal type has: no 256 colours, no direct ones, and no
// bright backgrounds (SGR 100-107) where it has none.
struct TerminalType {
  const char* name;  // of the test case
  const char* term;
  bool brightBackground;
};

void PrintTo(const TerminalType& type, std::ostream* out) {
  *out << type.term;
}

class TerminalTypes : public TerminalEndToEnd, public ::testing::WithParamInterface<TerminalType> {
 protected:
  std::string Command() const override {
    return std::string("env TERM=") + GetParam().term + " sh run.sh";
  }
};

TEST_P(TerminalTypes, GetTheirColours) {
  Keys("Escape");
  ExpectGivenBack(0);
  const std::string output = home_.Read("output");
  EXPECT_EQ(output.find("\x1b[38;5;"), std::string::npos);
  EXPECT_EQ(output.find("\x1b[48;5;"), std::string::npos);
  EXPECT_EQ(output.find("\x1b[38;2;"), std::string::npos);
  bool brightBackground = false;
  for (int code = 100; code <= 107; ++code) {
    brightBackground |= output.find("\x1b[" + std::to_string(code) + "m") != std::string::npos;
  }
  EXPECT_EQ(brightBackground, GetParam().brightBackground);
  EXPECT_NE(output.find("\x1b[44m"), std::string::npos);  // the setup screen's blue is there
}

INSTANTIATE_TEST_SUITE_P(SixteenAndEight, TerminalTypes,
                         ::testing::Values(TerminalType{"Xterm16Colour", "xterm-16color", true},
                                           TerminalType{"Xterm", "xterm", true},
                                           TerminalType{"LinuxConsole", "linux", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the C locale the terminal gets ASCII: lines through its line-drawing
// set, the umlauts as German writes without them, and no other letter.
class TerminalInTheCLocale : public TerminalEndToEnd {
 protected:
  std::string Command() const override { return "env LC_ALL=C sh run.sh"; }
  // The pane's words outside the line-drawing set (tmux marks it with SO and SI).
  std::set<std::string> Words() const {
    std::string text = PaneLook();
    text = std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
    text = std::regex_replace(text, std::regex("\x0e[^\x0f]*\x0f?"), " ");
    std::set<std::string> words;
    std::istringstream split(text);
    for (std::string word; split >> word;) words.insert(word);
    return words;
  }
};

TEST_F(TerminalInTheCLocale, GetsAsciiWithLinesAndGermanSpelling) {
  EXPECT_NE(PaneLine(5).find("F2   1. Pfadang. fuer das Kopieren"), std::string::npos) << Pane();
  EXPECT_NE(PaneLine(28).find("ESC= Hauptmenue"), std::string::npos) << Pane();
  const std::set<std::string> known = {"tivro",
                                       "Einstellungen",
                                       "F2",
                                       "F3",
                                       "F4",
                                       "F5",
                                       "F6",
                                       "F7",
                                       "F8",
                                       "F9",
                                       "F10",
                                       "T",
                                       "B",
                                       "C",
                                       "1.",
                                       "2.",
                                       "Pfadang.",
                                       "fuer",
                                       "das",
                                       "Kopieren",
                                       "A:\\",
                                       "B:\\",
                                       "C:\\",
                                       "Pfad",
                                       "Arbeitsverzeichnis",
                                       "Name",
                                       "des",
                                       "Virenscanners",
                                       "SCAN",
                                       "Optionen",
                                       "den",
                                       "Virenscanner",
                                       "/SUB",
                                       "/A",
                                       "Externes",
                                       "Backupprogramm",
                                       "Setup-Name",
                                       "MSBACKUP",
                                       "TIVRO-CF.SET",
                                       "Vor",
                                       "jedem",
                                       "Packen",
                                       "loeschen",
                                       "Nach",
                                       "dem",
                                       "Kopieren/Backup",
                                       "Quelldatei",
                                       "nicht",
                                       "Textvorspanns",
                                       "Archivieren",
                                       "mit",
                                       "Pfadstruktur",
                                       "ohne",
                                       "Codewort",
                                       "ESC=",
                                       "Hauptmenue",
                                       "Standardwerte",
                                       "S=Speichern",
                                       "?",
                                       "Hilfe"};
  for (const std::string& word : Words()) {
    EXPECT_TRUE(known.count(word)) << "\"" << word << "\" on the screen\n" << Pane();
  }
  // The help viewer in the same set; its arrows through the line-drawing set,
  // its status line's words apart at 80 columns.
  Keys("F1");
  ASSERT_TRUE(Eventually([&] {
    return Pane().find("Ende: blaettern  Esc, Eingabe, q: zurueck  umbrochen") != std::string::npos;
  })) << Pane();
  EXPECT_NE(PaneLook().find("\x0e-\x0f"), std::string::npos) << "no arrow:\n" << PaneLook();
  Keys("q");
  ASSERT_TRUE(Eventually([&] { return PaneLine(5).find("fuer") != std::string::npos; })) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
  const std::string output = home_.Read("output");
  const auto eightBit = std::find_if(output.begin(), output.end(), [](char byte) {
    return static_cast<unsigned char>(byte) > 127;
  });
  EXPECT_EQ(eightBit, output.end()) << "at " << (eightBit - output.begin());
}

// Pixels asked of a terminal without images: the cells, and why on standard error.
class TerminalAskedForPixels : public TerminalEndToEnd {
 protected:
  std::string Command() const override { return "env TIVRO_TERMINAL=pixels sh run.sh 2>err"; }
};

TEST_F(TerminalAskedForPixels, ShowsCellsAndSaysWhy) {
  EXPECT_TRUE(ShowsSetupScreen()) << Pane();
  Keys("Escape");
  ExpectGivenBack(0);
  EXPECT_NE(home_.Read("err").find("shows no images"), std::string::npos) << home_.Read("err");
}

// mosh between the pane and the program: mosh-server (on this machine, on a
// port of its own) runs the program in a pseudo-terminal of its own, and
// mosh-client shows it in the pane. mosh passes no mode 1036 on, so Alt+L
// comes as "ì", as the terminal's eighth bit makes it: Alt on the setup
// screen; in a field a character 0x80 above a letter ("ä" is above 'd') is
// the character, which the editor passes over as it does on the PC.
class TerminalOverMosh : public TerminalEndToEnd {
 protected:
  void SetUp() override {
    if (ShellOutput("command -v mosh-server >/dev/null && command -v mosh-client").empty()) {
      GTEST_SKIP() << "mosh is not installed; scripts/install-deps.sh";
    }
    // mosh-server starts its program in the user's home: it is sent back here.
    home_.Write("mosh.sh",
                "here=$(pwd)\n"
                "line=$(mosh-server new -i 127.0.0.1 -c 256 -l LANG=C.UTF-8 -- sh -c "
                "\"cd '$here' && exec sh run.sh\" 2>mosh-server.err | grep '^MOSH CONNECT')\n"
                "sed -n 's/.*detached, pid = \\([0-9]*\\).*/\\1/p' mosh-server.err >mosh.pid\n"
                "set -- $line\n"
                "MOSH_KEY=$4 MOSH_PREDICTION_DISPLAY=never exec mosh-client 127.0.0.1 \"$3\"\n");
    TerminalEndToEnd::SetUp();
  }
  void TearDown() override {
    // The server outlives a client that is gone: it is ended while its
    // number still names it.
    const std::string server = home_.Read("mosh.pid");
    if (!server.empty() && server.find_first_not_of("0123456789\n") == std::string::npos) {
      std::ifstream comm("/proc/" + std::to_string(std::stoi(server)) + "/comm");
      std::string name;
      if (std::getline(comm, name) && name == "mosh-server") ::kill(std::stoi(server), SIGTERM);
    }
    TerminalEndToEnd::TearDown();
  }
  std::string Command() const override { return "sh mosh.sh"; }
};

TEST_F(TerminalOverMosh, AltComesAsTheEighthBitAndLettersAreTyped) {
  home_.Write("vurn.exe", "#!/bin/sh\nexit 23\n");
  fs::permissions(home_.File("vurn.exe"), fs::perms::owner_all);
  ASSERT_TRUE(ShowsSetupScreen()) << Pane();
  ASSERT_TRUE(KeysChangingThePane("F5"));
  Keys("-l 'Xäì'");
  ASSERT_NO_FATAL_FAILURE(ExpectSavedAsTheRunnerSaves("F5", "Xäì"));
  EXPECT_NE(home_.Read("tivro.dat").find("SCANX\r\n"), std::string::npos);  // no umlauts in paths

  Keys("-l 'ì'");
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_EQ(home_.Read("status"), "23\n");
}

// Leaving on an error (no data file): the terminal is given back, and the
// message stays readable on the shell's screen.
class TerminalWithoutDataFile : public TerminalEndToEnd {
 protected:
  void SetUp() override {
    fs::create_directories(home_.Path() / "user");
    TerminalEndToEnd::SetUp();
  }
  std::string Command() const override {
    return "rm tivro.dat; env HOME=" + home_.File("user") + " XDG_DATA_HOME=" + home_.File("user") +
           " sh run.sh";
  }
  bool StartsTheScreen() const override { return false; }
};

TEST_F(TerminalWithoutDataFile, LeavesWithTheTerminalGivenBack) {
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_EQ(home_.Read("status"), "1\n");
  EXPECT_EQ(home_.Read("stty.after"), home_.Read("stty.before"));
  EXPECT_EQ(Modes(), modesBefore_);
  EXPECT_NE(Pane().find("Datendatei fehlt !"), std::string::npos) << Pane();
  EXPECT_NE(home_.Read("output").find("\x1b[?1049h"), std::string::npos) << "never shown";
}

// A terminal that cannot place the cursor is refused, with the reason.
class TerminalDumb : public TerminalEndToEnd {
 protected:
  std::string Command() const override { return "env TERM=dumb sh run.sh"; }
  bool StartsTheScreen() const override { return false; }
};

TEST_F(TerminalDumb, IsRefused) {
  ASSERT_TRUE(Eventually([&] { return Ended(); })) << Pane();
  EXPECT_NE(home_.Read("status"), "0\n");
  EXPECT_NE(Pane().find("cannot place the cursor"), std::string::npos) << Pane();
  EXPECT_EQ(home_.Read("stty.after"), home_.Read("stty.before"));
  EXPECT_EQ(Modes(), modesBefore_);
}

// A signal ends the program as it would without us, with the terminal's
// settings, its modes and its own screen given back first.
struct EndingSignal {
  const char* name;  // for kill(1)
  int status;        // the shell's for a program it ended
};

void PrintTo(const EndingSignal& signal, std::ostream* out) {
  *out << "SIG" << signal.name;
}

class TerminalSignals : public TerminalEndToEnd,
                        public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(TerminalSignals, GiveTheTerminalBack) {
  const std::string program = ProgramId();
  ASSERT_FALSE(program.empty());
  ShellOutput(std::string("kill -") + GetParam().name + " " + program);
  ExpectGivenBack(GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignals,
                         ::testing::Values(EndingSignal{"TERM", 143}, EndingSignal{"HUP", 129},
                                           EndingSignal{"INT", 130}, EndingSignal{"SEGV", 139}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivro::testing
