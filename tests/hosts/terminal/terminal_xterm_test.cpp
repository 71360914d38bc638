// tivroset in xterm under Xvfb, started from an interactive shell in it:
// Alt+letter as a stock xterm sends it, and clicks reported in pixels that
// still land on their rows after the help viewer and after Ctrl+Z and fg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/terminal/terminal_window.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

class TerminalXterm : public ::testing::Test {
 protected:
  // xterm as it comes (UTF-8, Alt as the eighth bit), with sixels for `pixels`,
  // an interactive shell in it that runs the program.
  void Open(bool pixels, const std::string& geometry = "110x42") {
    if (const std::string missing = MissingXTools(); !missing.empty()) GTEST_SKIP() << missing;
    const char* path = std::getenv("PATH");
    if (!os::FindProgram("xterm", path ? path : "")) GTEST_SKIP() << "xterm is not installed";
    CopyHome(home_);
    home_.Write("run.sh", "printf $$ >shell\nTIVRO_DISPLAY=terminal ./tivroset\necho $? >status\n");
    std::vector<std::string> command{"env", "DISPLAY=" + x_.Display(), "LANG=C.UTF-8", "xterm"};
    if (pixels) {
      command.insert(command.end(), {"-ti", "vt340", "-geometry", geometry, "-fn", "fixed", "-l",
                                     "-lf", home_.File("log")});
    } else {
      command.insert(command.end(), {"-geometry", "80x30"});  // room for the cells
    }
    command.insert(command.end(), {"-e", "bash", "--norc", "--noprofile", "--noediting", "-i"});
    terminal_.emplace(home_.Path(), command);
    window_ = WindowOf(x_, "xterm");
    ASSERT_FALSE(window_.empty()) << terminal_->Err();
    x_.Xdotool({"windowfocus", "--sync", window_});
    Type("sh run.sh\n");
  }
  void Type(const std::string& text) const { x_.Xdotool({"type", "--delay", "20", text}); }
  void Key(const std::string& key) const { x_.Xdotool({"key", key}); }
  // The screen's top, which no edit changes, as the headless runner shows it.
  bool ShowsSetupScreen() const {
    constexpr int kTitleRows = 100;
    return Differences(PictureOf(x_, window_), start_, 1, kXtermCorner, kTitleRows) == 0;
  }
  // Row F7 picked by a click, a value typed and saved: the data file holds it.
  ::testing::AssertionResult ClickSaves(const std::string& value) const {
    x_.Xdotool({"mousemove", "--window", window_, "--sync", std::to_string(kXtermCorner.x + 300),
                std::to_string(kXtermCorner.y + 230), "click", "1"});
    Type(value);
    Key("Return");
    Type("S");
    if (WaitUntil([&] { return home_.Read("tivro.dat").find(value) != std::string::npos; })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << value << " was not saved";
  }
  bool Ended() const { return home_.Read("status").ends_with('\n'); }

  XServer x_;
  ScratchDirectory home_;
  std::optional<BesideProgram> terminal_;
  std::string window_;
  os::PngImage start_;
};

TEST_F(TerminalXterm, AltLetterStartsItsProgram) {
  Open(false);
  home_.Write("vurn.exe", "#!/bin/sh\nexit 23\n");
  fs::permissions(home_.File("vurn.exe"), fs::perms::owner_all);
  // Pressed until the screen has started and takes it: Alt+L as the letter
  // "ì" never ends the program.
  ASSERT_TRUE(WaitUntil([&] {
    Key("alt+l");
    return WaitUntil([&] { return Ended(); }, 300ms);
  }));
  EXPECT_EQ(home_.Read("status"), "23\n");
}

TEST_F(TerminalXterm, PixelClicksAfterHelpAndAfterAStop) {
  ScratchDirectory headless;
  CopyHome(headless);
  const auto run =
      RunBuiltProgram(headless.File("tivroset-run"),
                      {"--home", headless.Path().string(), "--shot", headless.File("start.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  start_ = os::ReadPng(headless.File("start.png"));
  Open(true);
  ASSERT_TRUE(WaitUntil([&] { return ShowsSetupScreen(); }));
  ASSERT_TRUE(ClickSaves("AAA"));

  Key("F1");
  ASSERT_TRUE(WaitUntil([&] { return !ShowsSetupScreen(); }));
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return ShowsSetupScreen(); }));
  ASSERT_TRUE(ClickSaves("BBB"));

  Key("ctrl+z");
  ASSERT_TRUE(WaitUntil([&] {
    return !ShowsSetupScreen() && ProgramStopped({"-x", "tivroset", "-P", home_.Read("shell")});
  }));
  Type("fg\n");
  ASSERT_TRUE(WaitUntil([&] { return ShowsSetupScreen(); }));
  ASSERT_TRUE(ClickSaves("CCC"));

  Key("Escape");
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_EQ(home_.Read("status"), "0\n");
}

// A default 80x24 xterm with sixels is too small for the screen at its own
// size: no shrunk picture, but the cells with the rows without text folded.
TEST_F(TerminalXterm, TooSmallForPixelsShowsCells) {
  Open(true, "80x24");
  ASSERT_TRUE(WaitUntil([&] { return home_.Read("log").find("S=Speichern") != std::string::npos; }))
      << home_.Read("log");
  EXPECT_EQ(home_.Read("log").find("\x1bP"), std::string::npos) << "a sixel image was sent";
}

// Under a locale of ISO 8859-1 (made for the test) xterm reads Latin-1, and
// the help viewer sends it: its umlauts as their one byte each, no UTF-8.
TEST_F(TerminalXterm, TheViewerInLatin1SendsLatin1) {
  if (const std::string missing = MissingXTools(); !missing.empty()) GTEST_SKIP() << missing;
  const char* path = std::getenv("PATH");
  if (!os::FindProgram("xterm", path ? path : "")) GTEST_SKIP() << "xterm is not installed";
  if (!fs::exists("/usr/share/i18n/locales/de_DE")) GTEST_SKIP() << "no locale sources (locales)";
  CopyHome(home_);
  const std::string locales = home_.File("locales");
  fs::create_directories(locales);
  const auto made = RunBuiltProgram(
      "/usr/bin/localedef", {"-i", "de_DE", "-f", "ISO-8859-1", locales + "/de_DE.ISO-8859-1"});
  ASSERT_EQ(made.status, 0) << made.err;
  terminal_.emplace(home_.Path(), std::vector<std::string>{
                                      "env", "DISPLAY=" + x_.Display(), "LOCPATH=" + locales,
                                      "LANG=de_DE.ISO-8859-1", "xterm", "-geometry", "80x24", "-l",
                                      "-lf", home_.File("log"), "-e", "./tl", "tivro.txt", "382"});
  window_ = WindowOf(x_, "xterm");
  ASSERT_FALSE(window_.empty()) << terminal_->Err();
  ASSERT_TRUE(WaitUntil([&] {
    return home_.Read("log").find(
               "zur\xFC"
               "ck") != std::string::npos;
  })) << home_.Read("log");
  const std::string log = home_.Read("log");
  EXPECT_NE(log.find("bl\xE4ttern"), std::string::npos) << log;
  EXPECT_EQ(log.find('\xC3'), std::string::npos) << "UTF-8 was sent: " << log;
  x_.Xdotool({"windowfocus", "--sync", window_});
  Key("q");
  EXPECT_TRUE(terminal_->WaitForExit(kStateLimit).has_value()) << "the viewer did not end";
}

}  // namespace
}  // namespace tivro::testing
