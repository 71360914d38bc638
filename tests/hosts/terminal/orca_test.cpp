// tivroset in text mode under Orca, the desktop's screen reader: xfce4-terminal
// (a VTE terminal) under Xvfb, read over AT-SPI, with speech-dispatcher
// writing what it would say to a file. Everything runs on a session bus of
// the test's own, with HOME and the XDG directories in its scratch directory.
// What Orca speaks at each step is printed, and checked for the row being
// opened, the typed character and a toggle's new state.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/spoken_text.h"
#include "hosts/terminal/terminal_window.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

// Orca speaks within milliseconds; a step that is not heard by then fails
// soon enough for the others to be tried.
constexpr std::chrono::seconds kSpeechLimit{15};

constexpr const char* kGenericModule = "/usr/lib/speech-dispatcher-modules/sd_generic";

// The programs the test runs, with the package that brings each.
std::string MissingPrograms() {
  std::string missing = MissingXTools();
  const char* path = std::getenv("PATH");
  for (const auto& [program, package] :
       {std::pair{"orca", "orca"}, std::pair{"xfce4-terminal", "xfce4-terminal"},
        std::pair{"speech-dispatcher", "speech-dispatcher"},
        std::pair{"dbus-daemon", "dbus-daemon"}}) {
    if (!os::FindProgram(program, path ? path : "")) {
      missing += std::string(missing.empty() ? "" : ", ") + program + " (" + package + ")";
    }
  }
  if (!fs::exists(kGenericModule)) {
    missing += std::string(missing.empty() ? "" : ", ") + "speech-dispatcher's generic module";
  }
  return missing;
}

class Orca : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingPrograms(); !missing.empty()) {
      GTEST_SKIP() << "not installed: " << missing;
    }
    // Orca runs once for each user; one of the user's own is left alone.
    if (RunBuiltProgram("/usr/bin/pgrep", {"-u", std::to_string(getuid()), "-x", "orca"}).status ==
        0) {
      GTEST_SKIP() << "another Orca runs for this user, and Orca runs once for each user";
    }
    x_.emplace();
    const fs::path dir = scratch_.Path();
    for (const char* sub :
         {"home", "config/xfce4/terminal", "data", "cache", "runtime", "speech/modules", "orca"}) {
      fs::create_directories(dir / sub);
    }
    fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    CopyHome(dir / "home");
    environment_ = {"env",
                    "HOME=" + (dir / "home").string(),
                    "XDG_CONFIG_HOME=" + (dir / "config").string(),
                    "XDG_DATA_HOME=" + (dir / "data").string(),
                    "XDG_CACHE_HOME=" + (dir / "cache").string(),
                    "XDG_RUNTIME_DIR=" + (dir / "runtime").string(),
                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "bus").string(),
                    "SPEECHD_ADDRESS=unix_socket:" + (dir / "speechd.sock").string(),
                    "DISPLAY=" + x_->Display(),
                    "GSETTINGS_BACKEND=memory",
                    "LANG=C.UTF-8"};
    bus_.emplace(dir, Command({"dbus-daemon", "--session", "--nofork",
                               "--address=unix:path=" + (dir / "bus").string()}));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "bus"); })) << bus_->Err();
    StartSpeech();
    // Orca takes a request to end only when it next has an event to handle.
    orca_.emplace(dir,
                  Command({"orca", "-u", (dir / "orca").string(), "-d", "braille", "--debug-file",
                           (dir / "orca.log").string()}),
                  "KILL");
    // It says so once it is up, or ends where it cannot start (no AT-SPI,
    // another Orca of this user started meanwhile).
    bool ended = false;
    if (!WaitUntil([&] {
          ended = orca_->WaitForExit(std::chrono::milliseconds(0)).has_value();
          return ended || Speech().find("Screen reader on") != std::string::npos;
        }) ||
        ended) {
      const std::string out = orca_->Out() + orca_->Err();
      if (ended) GTEST_SKIP() << "Orca could not start:\n" << out;
      FAIL() << "Orca started, but said nothing:\n" << out << Tail();
    }
    // F10 and F1 go to the program, not to the terminal's menu and help.
    scratch_.Write("config/xfce4/terminal/terminalrc",
                   "[Configuration]\nShortcutsNoMenukey=TRUE\nShortcutsNoHelpkey=TRUE\n"
                   "MiscMenubarDefault=FALSE\nMiscCursorBlinks=FALSE\n");
    terminal_.emplace(dir / "home", Command({"xfce4-terminal", "--disable-server", "--geometry",
                                             "80x30", "-x", "env", "TIVRO_DISPLAY=terminal",
                                             "TIVRO_TERMINAL=text", "./tivroset"}));
    window_ = WindowOf(*x_, "xfce4-terminal");
    ASSERT_FALSE(window_.empty()) << terminal_->Err();
    x_->Xdotool({"windowfocus", "--sync", window_});
    // The screen is there once its panels' blue is.
    ASSERT_TRUE(WaitUntil([&] {
      const WindowPicture picture = PictureOf(*x_, window_);
      return std::find(picture.pixels.begin(), picture.pixels.end(), os::Rgb{0, 0, 170}) !=
             picture.pixels.end();
    })) << terminal_->Err();
  }

  // speech-dispatcher with one output module, which writes each text it is
  // given on a line of the file "spoken" instead of saying it.
  void StartSpeech() {
    const fs::path dir = scratch_.Path();
    scratch_.Write("speech/speechd.conf",
                   "AddModule \"file\" \"sd_generic\" \"file.conf\"\n"
                   "DefaultModule file\n"
                   "AudioOutputMethod \"alsa\"\n"
                   "AudioALSADevice \"null\"\n");
    std::string module = "GenericExecuteSynth \"printf %s \\'$DATA\\' >>" +
                         (dir / "spoken").string() + "; echo >>" + (dir / "spoken").string() +
                         "\"\nGenericMaxChunkLength 100000\nGenericDelimiters \"\"\n"
                         "AddVoice \"en\" \"male1\" \"x\"\n";
    for (const char* language : {"en", "de", "c"})
      module += fmt::format("GenericLanguage \"{0}\" \"{0}\" \"utf-8\"\n", language);
    scratch_.Write("speech/modules/file.conf", module);
    speech_.emplace(
        dir, Command({"speech-dispatcher", "-s", "-t", "0", "-C", (dir / "speech").string(), "-S",
                      (dir / "speechd.sock").string(), "-P", (dir / "speechd.pid").string(), "-L",
                      (dir / "speech-log").string()}));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "speechd.sock"); })) << speech_->Err();
  }

  // A command in the test's environment, which ends with the test, should
  // the test itself be ended: the next one could not start its Orca.
  std::vector<std::string> Command(const std::vector<std::string>& command) const {
    std::vector<std::string> all{"setpriv", "--pdeathsig", "TERM"};
    all.insert(all.end(), environment_.begin(), environment_.end());
    all.insert(all.end(), command.begin(), command.end());
    return all;
  }
  // Each line as a reader speaks it, without Orca's blank at its end.
  std::string Speech() const {
    std::string text = OneBlank(scratch_.Read("spoken"));
    for (std::size_t at; (at = text.find(" \n")) != std::string::npos;) text.erase(at, 1);
    return text;
  }
  std::string Log() const { return scratch_.Read("orca.log"); }
  // Orca's own account of the last events, for a failure.
  std::string Tail() const {
    const std::string log = Log();
    constexpr std::size_t kTail = 6000;
    return "\nOrca's log ends:\n" + log.substr(log.size() > kTail ? log.size() - kTail : 0);
  }

  // A step: keys, then the speech until it holds `expected`.
  std::string Step(const std::string& keys, const std::vector<std::string>& expected,
                   const std::function<void()>& press = {}) {
    heard_ = Speech().size();
    if (press) {
      press();
    } else {
      x_->Xdotool({"key", keys});
    }
    const bool heard = WaitUntil(
        [&] {
          const std::string spoken = Spoken();
          for (const auto& text : expected) {
            if (spoken.find(text) == std::string::npos) return false;
          }
          return true;
        },
        kSpeechLimit);
    const std::string spoken = Spoken();
    std::cout << "[Orca after " << keys << "]\n" << spoken;
    EXPECT_TRUE(heard) << "after " << keys << ":\n" << spoken << Tail();
    return spoken;
  }
  std::string Spoken() const { return Speech().substr(std::min(heard_, Speech().size())); }

  ScratchDirectory scratch_;
  std::optional<XServer> x_;
  std::vector<std::string> environment_;
  std::optional<BesideProgram> bus_;
  std::optional<BesideProgram> speech_;
  std::optional<BesideProgram> orca_;
  std::optional<BesideProgram> terminal_;
  std::string window_;
  std::size_t heard_ = 0;
};

TEST_F(Orca, SpeaksTheOpenedRowTheTypedCharacterAndTheToggledState) {
  Step("F5", {"F5 Name des Virenscanners SCAN"});
  // A key held as a hand holds it: Orca echoes a typed character when the
  // key is let go and the character stands before the caret.
  Step("X", {"X\n"}, [&] {
    const WindowPicture before = PictureOf(*x_, window_);
    x_->Xdotool({"keydown", "shift+x"});
    WaitUntil([&] { return PictureOf(*x_, window_).pixels != before.pixels; });
    x_->Xdotool({"keyup", "x"});
    x_->Xdotool({"keyup", "shift"});
  });
  Step("BackSpace", {"backspace\nX\n"});  // the character it took away
  Step("Return", {"return"});
  const std::string toggled = Step("F10", {"F10 Nach dem Kopieren/Backup Quelldatei löschen"});
  EXPECT_EQ(toggled.find("nicht"), std::string::npos) << toggled;
  Step("b", {"B Archivieren ohne Pfadstruktur C Packen ohne Codewort"});
  Step("c", {"B Archivieren ohne Pfadstruktur C Archiv mit Codewort sichern"});  // the same row
}

}  // namespace
}  // namespace tivro::testing
