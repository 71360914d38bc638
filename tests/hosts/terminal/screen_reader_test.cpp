// tivroset in text mode under a real screen reader: Fenrir in its pty mode in
// a tmux pane, its speech written to a file instead of a voice. What it
// speaks at each step is printed, and checked for the screen's rows, the
// typed character, the saved value and the help viewer's first lines. And
// the terminal bell where the speaker would sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/terminal/spoken_text.h"
#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/tmux_pane.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFenrirSettings = "/etc/fenrirscreenreader/settings/settings-pty.conf";

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

using Overrides = std::map<std::string, std::map<std::string, std::string>>;

// Fenrir's own settings for its pty mode, with these settings changed.
std::string FenrirSettings(const Overrides& overrides) {
  std::ifstream in(kFenrirSettings);
  std::ostringstream out;
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') section = line.substr(1, line.find(']') - 1);
    const auto equals = line.find('=');
    const auto found = overrides.find(section);
    if (equals != std::string::npos && line.front() != '#' && found != overrides.end()) {
      const auto setting = found->second.find(line.substr(0, equals));
      if (setting != found->second.end()) line = setting->first + "=" + setting->second;
    }
    out << line << '\n';
  }
  return out.str();
}

// Fenrir's note on the cursor's cell's colours (a sound where its sounds are
// on), which it gives now and then as the screen changes.
bool ColourNote(const std::string& line) {
  return line == "has attribute";
}

// The utterances, but the colour notes.
int Lines(const std::string& text) {
  std::istringstream in(text);
  int lines = 0;
  for (std::string line; std::getline(in, line);) lines += !ColourNote(line);
  return lines;
}

class ScreenReader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ShellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (ShellOutput("command -v fenrir").empty() || !fs::exists(kFenrirSettings)) {
      GTEST_SKIP() << "the screen reader Fenrir is not installed";
    }
    const fs::path dir = scratch_.Path();
    home_ = dir / "home";
    fs::create_directories(home_);
    CopyHome(home_);
    PrepareHome();
    speech_ = (dir / "speech").string();
    WriteScript(dir / "speak", "printf '%s\\n' \"$1\" >>" + speech_);
    WriteScript(dir / "start", "cd " + home_.string() +
                                   " && TIVRO_DISPLAY=terminal TIVRO_TERMINAL=text ./tivroset;"
                                   " echo $? >status; sleep 60");
    // Fenrir's pty layout takes F1 to F3, F5 to F8 and a lone Esc for its own
    // commands; this one keeps only reviewing the lines, on Alt+arrows.
    std::ofstream(dir / "keys.conf") << "^[[1;3A=review_prev_line\n^[[1;3B=review_curr_line\n";
    std::ofstream(dir / "fenrir.conf") << FenrirSettings({
        {"sound", {{"enabled", "False"}}},
        {"speech",
         {{"driver", "genericDriver"},
          {"genericSpeechCommand", (dir / "speak").string() + " fenrirText"}}},
        {"screen", {{"driver", "ptyDriver"}}},
        {"keyboard",
         {{"driver", "ptyDriver"},
          {"keyboardLayout", (dir / "keys.conf").string()},
          {"charEcho", "True"}}},
        {"general",
         {{"shell", (dir / "start").string()}, {"debugFile", (dir / "fenrir.log").string()}}},
        {"remote", {{"driver", "dummyDriver"}}},  // no socket left behind in /tmp
    });
    // Now and then (about one start in ten on a busy machine) Fenrir's main
    // loop never starts: it passes the output on, but speaks and forwards
    // nothing. Such a start is given up and made once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      fs::remove(speech_);
      pane_.reset();
      pane_ = std::make_unique<TmuxPane>(
          (dir / "tmux").string(), "",
          "fenrir -s " + (dir / "fenrir.conf").string() + " 2>" + (dir / "fenrir.err").string());
      if (Eventually([&] { return Speech().find("Start Fenrir") != std::string::npos; })) break;
      std::cout << "Fenrir did not start; once more\n";
    }
  }

  // The data file as the test wants it, before the start.
  virtual void PrepareHome() {}

  std::string Speech() const { return OneBlank(ScratchDirectory::ReadFile(speech_)); }
  // What was spoken since the last step.
  std::string Spoken() const { return Speech().substr(std::min(heard_, Speech().size())); }
  // A step: keys, then the speech until it holds `expected`.
  std::string Step(const std::string& keys, const std::vector<std::string>& expected) {
    heard_ = keys.empty() ? 0 : Speech().size();  // the start: all that was said
    if (!keys.empty()) pane_->Keys(keys);
    const bool heard = Eventually([&] {
      const std::string spoken = Spoken();
      for (const auto& text : expected) {
        if (spoken.find(text) == std::string::npos) return false;
      }
      return true;
    });
    const std::string spoken = Spoken();
    std::cout << "[reader after " << (keys.empty() ? "the start" : keys) << "]\n" << spoken;
    EXPECT_TRUE(heard) << "after " << keys << ":\n"
                       << spoken << "\nFenrir's errors:\n"
                       << ScratchDirectory::ReadFile(scratch_.Path() / "fenrir.err")
                       << "\nthe pane:\n"
                       << pane_->Text();
    return spoken;
  }

  ScratchDirectory scratch_;
  fs::path home_;
  std::string speech_;
  std::unique_ptr<TmuxPane> pane_;
  std::size_t heard_ = 0;
};

// As Fenrir speaks them: its punctuation words, one blank between words.
const std::vector<std::string> kStartRows = {
    "F2 1. Pfadang. für das Kopieren A: backslash",
    "F3 2. Pfadang. für das Kopieren B: backslash",
    "F4 Pfad für Arbeitsverzeichnis C: backslash",
    "F5 Name des Virenscanners SCAN ",
    "F6 Optionen für den Virenscanner slash SUB slash A",
    "F7 Externes Backupprogramm ",
    "F8 Setup dash Name für MSBACKUP TIVRO dash CF.SET",
    "F9 Vor jedem Packen löschen",
    "F10 Nach dem Kopieren slash Backup Quelldatei nicht löschen",
    "T Name des Textvorspanns",
};

TEST_F(ScreenReader, EditSaveHelpAndLeaveByKeys) {
  std::vector<std::string> start = kStartRows;
  start.push_back("tivro Einstellungen");
  start.push_back("ESC Hauptmenü Standardwerte S Speichern ? Hilfe");
  Step("", start);
  // The cursor goes to the field's caret: the reader speaks its line, then
  // echoes what is typed there.
  Step("F5", {"F5 Name des Virenscanners SCAN"});
  const std::string typed = Step("-l X", {"X\n"});
  EXPECT_EQ(typed, "X\n");
  Step("Enter", {"F5"});  // back on the row's key
  const std::string before = ScratchDirectory::ReadFile(home_ / "tivro.dat");
  Step("S", {"S Speichern"});
  ASSERT_TRUE(
      Eventually([&] { return ScratchDirectory::ReadFile(home_ / "tivro.dat") != before; }));
  EXPECT_NE(pane_->Line(11).find("SCANX"), std::string::npos) << pane_->Text();
  const auto stored =
      RunBuiltProgram("tivro-dat", {"get", (home_ / "tivro.dat").string(), "scannerName"});
  EXPECT_EQ(stored.out, "SCANX\n");
  Step("F1", {"Hilfe zu den tivro dash Einstellungen",
              "Hier stellen Sie ein, wie tivro kopiert, sichert und packt."});
  const std::string back = Step("Escape", {"F5 Name des Virenscanners SCANX"});
  EXPECT_EQ(back.find("\u2191"), std::string::npos) << back;  // the viewer's arrow
  pane_->Keys("Escape");
  ASSERT_TRUE(Eventually([&] { return !ScratchDirectory::ReadFile(home_ / "status").empty(); }));
  EXPECT_EQ(ScratchDirectory::ReadFile(home_ / "status"), "0\n");
}

// The first row opened right at the start is heard whole, its label with its
// value, as every other row is when the cursor comes down to it; so is the
// row just closed when it is opened again, where the cursor only moves along
// its line.
TEST_F(ScreenReader, TheFirstRowOpenedAtTheStartIsHeardWithItsLabel) {
  Step("", kStartRows);
  Step("F2", {"F2 1. Pfadang. für das Kopieren A: backslash"});
}

TEST_F(ScreenReader, TheRowJustClosedIsHeardWithItsLabelWhenOpenedAgain) {
  Step("", kStartRows);
  Step("F5", {"F5 Name des Virenscanners SCAN"});
  Step("Enter", {"F5"});
  Step("F5", {"F5 Name des Virenscanners SCAN"});
}

// Each toggle is heard once, in its new state: the pressed look it shows
// for a moment is not spoken, nor the old value.
TEST_F(ScreenReader, EachToggleIsHeardOnceInItsNewState) {
  Step("", kStartRows);
  struct Case {
    const char* key;
    const char* now;
    const char* before;
  };
  for (const Case& c : {Case{"F10", "Backup Quelldatei löschen", "nicht löschen"},
                        Case{"B", "B Archivieren ohne Pfadstruktur", "mit Pfadstruktur"},
                        Case{"C", "C Archiv mit Codewort sichern", "Packen ohne Codewort"}}) {
    const std::string spoken = Step(c.key, {c.now});
    EXPECT_EQ(spoken.find(c.before), std::string::npos) << c.key << ":\n" << spoken;
    EXPECT_EQ(Lines(spoken), 1) << c.key << ":\n" << spoken;
  }
}

constexpr const char* kLongValue = "ABCDEFGHIJ1234567890abcdefghij1234567890";

// A value longer than the row holds is heard whole when its row is opened,
// and Enter refused on it rings the bell.
class ScreenReaderLongValue : public ScreenReader {
 protected:
  void PrepareHome() override {
    ASSERT_EQ(RunBuiltProgram("tivro-dat", {"set", "--raw", (home_ / "tivro.dat").string(),
                                            std::string("scannerName=") + kLongValue})
                  .status,
              0);
    ASSERT_EQ(
        RunBuiltProgram("tivro-dat", {"set", (home_ / "tivro.dat").string(), "soundSwitch=ton=an"})
            .status,
        0);
  }
};

TEST_F(ScreenReaderLongValue, IsHeardWholeWhenItsRowIsOpened) {
  Step("", {"tivro Einstellungen", "F10"});
  pane_->CopyOutputTo(scratch_.File("output"));
  Step("F5", {kLongValue});
  const std::size_t before = ScratchDirectory::ReadFile(scratch_.File("output")).size();
  pane_->Keys("Enter");
  EXPECT_TRUE(Eventually([&] {
    return ScratchDirectory::ReadFile(scratch_.File("output")).find('\a', before) !=
           std::string::npos;
  })) << "no bell after the refused Enter";
}

// The viewer on a help text longer than the screen: it is heard once as it
// opens, and a scroll by a line as the line that came in and the position,
// in words.
void WriteLongHelp(const fs::path& home) {
  std::ofstream help(home / "tivro.txt", std::ios::binary);
  help << "@382 Hilfe zu den tivro-Einstellungen\r\n";
  for (int line = 1; line <= 60; ++line) help << "Zeile " << line << " der langen Hilfe\r\n";
}

class ScreenReaderLongHelp : public ScreenReader {
 protected:
  void PrepareHome() override { WriteLongHelp(home_); }
};

std::string UtteranceWith(const std::string& text, const std::string& word) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(word) != std::string::npos) return line;
  }
  return {};
}

int Count(const std::string& text, const std::string& word) {
  int count = 0;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

int Words(const std::string& text) {
  std::istringstream in(text);
  int words = 0;
  for (std::string word; in >> word;) ++words;
  return words;
}

TEST_F(ScreenReaderLongHelp, AScrollByALineIsHeardInAFewWords) {
  Step("", {"tivro Einstellungen", "F10"});
  const std::string opened = Step("F1", {"Zeile 1 der langen Hilfe", "Prozent"});
  EXPECT_EQ(Count(opened, "Einstellungen"), 1) << opened;  // not also spelled out as if typed
  const std::string scrolled = Step("Down", {"Zeile", "Prozent"});
  // The utterance of the scroll: the line that came in and the position.
  // (On a busy machine Fenrir now and then reads first the line where the
  // cursor stops on its way, as curses sends a scroll in several writes.)
  EXPECT_LT(Words(UtteranceWith(scrolled, "Prozent")), 10) << scrolled;
  EXPECT_EQ(scrolled.find("blättern"), std::string::npos) << scrolled;  // the status line
}

// The viewer as the terminal shows it, without a reader: with
// TIVRO_TERMINAL=text the position stands alone on the last line, in words,
// with the cursor at its start, and the status line above has no position;
// NO_COLOR leaves the colours out.
TEST(ViewerForAReader, ThePositionStandsAloneInWordsUnderTheCursor) {
  if (ShellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* environment;
    const char* status;    // the end of the status line
    const char* position;  // the last line, with the cursor at its start
    bool colours;
  };
  for (const Case& c :
       {Case{"", "umbrochen   46%", nullptr, true},
        Case{"-e TIVRO_TERMINAL=text", "umbrochen", "45 Prozent", true},
        Case{"-e TIVRO_TERMINAL=text -e NO_COLOR=1", "umbrochen", "45 Prozent", false}}) {
    ScratchDirectory scratch;
    const fs::path home = scratch.Path() / "home";
    fs::create_directories(home);
    CopyHome(home);
    WriteLongHelp(home);
    const std::string go = scratch.File("go");
    TmuxPane pane(scratch.File("tmux"), c.environment,
                  "cd " + home.string() + " && while [ ! -e " + go +
                      " ]; do sleep 0.05; done; ./tl tivro.txt 382; sleep 60");
    pane.CopyOutputTo(scratch.File("output"));
    std::ofstream(go).close();
    const int statusLine = c.position ? 29 : 30;
    ASSERT_TRUE(Eventually([&] {
      return pane.Line(statusLine).find(c.status) != std::string::npos &&
             (!c.position || pane.Line(30).starts_with(c.position));
    })) << c.environment
        << "\n"
        << pane.Text();
    if (c.position) {
      EXPECT_EQ(pane.Line(30).find_first_not_of(' ', std::string(c.position).size()),
                std::string::npos)
          << pane.Text();
      EXPECT_EQ(pane.Tmux("display -p -t 0 '#{cursor_x} #{cursor_y}'"), "0 29\n");
    }
    EXPECT_EQ(
        ScratchDirectory::ReadFile(scratch.File("output")).find("\x1b[44m") != std::string::npos,
        c.colours)
        << c.environment;
  }
}

// The click tones of an edit and the save ring the bell in text mode, with
// the sound on only; the cells keep silent and their cursor hidden.
TEST(TextModeBell, TheSaveRingsTheBellInTextModeWithTheSoundOn) {
  if (ShellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* way;
    const char* sound;
    bool bell;
    bool cursorShown;
  };
  for (const Case& c : {Case{"text", "ton=an", true, true}, Case{"text", "ton=aus", false, true},
                        Case{"cells", "ton=an", false, false}}) {
    const std::string what = std::string(c.way) + " " + c.sound;
    ScratchDirectory scratch;
    const fs::path home = scratch.Path() / "home";
    fs::create_directories(home);
    CopyHome(home);
    const std::string data = (home / "tivro.dat").string();
    ASSERT_EQ(
        RunBuiltProgram("tivro-dat", {"set", data, std::string("soundSwitch=") + c.sound}).status,
        0);
    const std::string output = scratch.File("output");
    TmuxPane pane(scratch.File("tmux"),
                  std::string("-e TIVRO_DISPLAY=terminal -e TIVRO_TERMINAL=") + c.way,
                  "cd " + home.string() + " && ./tivroset; sleep 60");
    ASSERT_TRUE(Eventually([&] { return pane.Text().find("Standardwerte") != std::string::npos; }))
        << what << "\n"
        << pane.Text();
    pane.CopyOutputTo(output);
    const std::string before = ScratchDirectory::ReadFile(data);
    pane.Keys("F5");
    pane.Keys("-l X");
    pane.Keys("Enter");
    pane.Keys("S");
    ASSERT_TRUE(Eventually([&] { return ScratchDirectory::ReadFile(data) != before; })) << what;
    // The button's caption comes back after the save: all output is in.
    ASSERT_TRUE(Eventually([&] { return pane.Line(28).find("S=Speichern") != std::string::npos; }))
        << what << "\n"
        << pane.Text();
    const std::string bytes = ScratchDirectory::ReadFile(output);
    EXPECT_EQ(bytes.find('\a') != std::string::npos, c.bell) << what;
    EXPECT_EQ(bytes.find("\x1b[?25h") != std::string::npos, c.cursorShown) << what;
  }
}

}  // namespace
}  // namespace tivro::testing
