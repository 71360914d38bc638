// tivroset in xterm with sixel graphics under Xvfb: the terminal's window
// shows the setup screen pixel for pixel as the headless runner does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "hosts/terminal/terminal_window.h"

namespace tivro::testing {
namespace {

namespace fs = std::filesystem;

// Whether the terminal's window comes to show the headless shot `name`.png
// of `headless` at its own size from `corner`; else the window's picture is
// written beside the test's files.
::testing::AssertionResult Shows(const XServer& x, const std::string& window,
                                 const ScratchDirectory& headless, const std::string& name,
                                 Corner corner) {
  const os::PngImage shot = os::ReadPng(headless.File(name + ".png"));
  WindowPicture picture;
  int differing = 0;
  if (WaitUntil([&] {
        picture = PictureOf(x, window);
        differing = Differences(picture, shot, 1, corner, shot.height);
        return differing == 0;
      })) {
    return ::testing::AssertionSuccess();
  }
  const std::string actual = ::testing::TempDir() + "tivroset-terminal-" + name + ".actual.png";
  if (picture.width > 0) os::WriteRgbPng(actual, picture.width, picture.height, picture.pixels);
  return ::testing::AssertionFailure()
         << differing << " pixels differ from the headless " << name << ".png; see " << actual;
}

TEST(TerminalPixels, XtermShowsTheHeadlessScreen) {
  if (const std::string missing = MissingXTools(); !missing.empty()) GTEST_SKIP() << missing;
  const char* path = std::getenv("PATH");
  if (!os::FindProgram("xterm", path ? path : "")) GTEST_SKIP() << "xterm is not installed";

  ScratchDirectory headless;
  CopyHome(headless);
  const auto run = RunBuiltProgram(headless.File("tivroset-run"),
                                   {"--home", headless.Path().string(),
                                    "-e",     "shot " + headless.File("start.png"),
                                    "-e",     "key F5",
                                    "-e",     "type X1",
                                    "-e",     "key Enter",
                                    "-e",     "wait 500",
                                    "-e",     "shot " + headless.File("edited.png"),
                                    "-e",     "click left 300 230",
                                    "-e",     "type Q",
                                    "-e",     "key Enter",
                                    "-e",     "wait 500",
                                    "--shot", headless.File("clicked.png")});
  ASSERT_EQ(run.status, 0) << run.err;

  XServer x;
  ScratchDirectory home;
  CopyHome(home);
  // The fixed font's cells are 6x13: 110x42 of them hold the screen once,
  // with the row below the image free.
  std::optional<BesideProgram> terminal;
  terminal.emplace(home.Path(), std::vector<std::string>{
                                    "env", "DISPLAY=" + x.Display(), "xterm", "-ti", "vt340",
                                    "-geometry", "110x42", "-fn", "fixed", "-e", "sh", "-c",
                                    "TIVRO_DISPLAY=terminal TIVRO_TERMINAL=pixels ./tivroset; "
                                    "echo $? >status"});
  const auto found = x.SearchWindows({"--class", "xterm"});
  ASSERT_EQ(found.status, 0) << terminal->Err();
  const std::string window = found.out.substr(0, found.out.find('\n'));

  auto shows = [&](const std::string& name) {
    return Shows(x, window, headless, name, kXtermCorner);
  };
  EXPECT_TRUE(shows("start"));
  // An edit is sent again as the part of the image it changed.
  x.Xdotool({"windowfocus", "--sync", window});
  x.Xdotool({"key", "F5"});
  x.Xdotool({"type", "X1"});
  x.Xdotool({"key", "Return"});
  EXPECT_TRUE(shows("edited"));
  // A click on row F7, reported in pixels.
  x.Xdotool({"mousemove", "--window", window, "--sync", std::to_string(kXtermCorner.x + 300),
             std::to_string(kXtermCorner.y + 230), "click", "1"});
  x.Xdotool({"type", "Q"});
  x.Xdotool({"key", "Return"});
  EXPECT_TRUE(shows("clicked"));

  x.Xdotool({"key", "Escape"});
  EXPECT_EQ(terminal->WaitForExit(kStateLimit), 0);
  EXPECT_EQ(home.Read("status"), "0\n");
}

// kitty centres its cells in the window: the text area's corner is found
// as the one of the first few pixels where the start screen lies.
std::optional<Corner> CornerOf(const WindowPicture& picture, const os::PngImage& shot) {
  constexpr int kLargestMargin = 8;
  for (int y = 0; y < kLargestMargin; ++y) {
    for (int x = 0; x < kLargestMargin; ++x) {
      if (Differences(picture, shot, 1, Corner{x, y}, shot.height) == 0) return Corner{x, y};
    }
  }
  return std::nullopt;
}

struct OtherTerminal {
  std::string program;
  std::vector<std::string> options;  // before the command
  std::optional<Corner> corner;      // none: found
};

// A case is named by its program, in ctest's names too.
void PrintTo(const OtherTerminal& terminal, std::ostream* out) {
  *out << terminal.program;
}

// mlterm answers that it has sixels and lays a new image in place of the one
// beneath, clearing the cells it touches; kitty gets the screen through its
// graphics protocol, a change as an image that replaces the one beneath.
// Either way the screen is as the headless runner shows it, and Alt as the
// terminal sends it starts vurn.exe.
class OtherTerminals : public ::testing::TestWithParam<OtherTerminal> {};

TEST_P(OtherTerminals, ShowTheHeadlessScreen) {
  const OtherTerminal& terminalCase = GetParam();
  if (const std::string missing = MissingXTools(); !missing.empty()) GTEST_SKIP() << missing;
  const char* path = std::getenv("PATH");
  if (!os::FindProgram(terminalCase.program, path ? path : "")) {
    GTEST_SKIP() << terminalCase.program << " is not installed";
  }
  ScratchDirectory headless;
  CopyHome(headless);
  const auto run =
      RunBuiltProgram(headless.File("tivroset-run"),
                      {"--home", headless.Path().string(), "-e",
                       "shot " + headless.File("start.png"), "-e", "key F5", "-e", "type X1", "-e",
                       "key Enter", "-e", "wait 500", "--shot", headless.File("edited.png")});
  ASSERT_EQ(run.status, 0) << run.err;

  XServer x;
  ScratchDirectory home;
  CopyHome(home);
  home.Write("vurn.exe", "#!/bin/sh\nexit 23\n");
  fs::permissions(home.File("vurn.exe"), fs::perms::owner_all);
  std::vector<std::string> command{"env", "DISPLAY=" + x.Display(), "LANG=C.UTF-8",
                                   "LIBGL_ALWAYS_SOFTWARE=1", terminalCase.program};
  command.insert(command.end(), terminalCase.options.begin(), terminalCase.options.end());
  command.insert(command.end(), {"sh", "-c", "TIVRO_DISPLAY=terminal ./tivroset; echo $? >status"});
  BesideProgram terminal(home.Path(), command);
  const std::string window = WindowOf(x, terminalCase.program);
  if (window.empty() && terminal.Err().find("OpenGL") != std::string::npos) {
    GTEST_SKIP() << terminalCase.program << " finds no OpenGL on this X server: " << terminal.Err();
  }
  ASSERT_FALSE(window.empty()) << terminal.Err();
  const os::PngImage start = os::ReadPng(headless.File("start.png"));
  std::optional<Corner> corner = terminalCase.corner;
  if (corner) {
    EXPECT_TRUE(Shows(x, window, headless, "start", *corner));
  } else {
    ASSERT_TRUE(WaitUntil([&] {
      return (corner = CornerOf(PictureOf(x, window), start)).has_value();
    })) << Shows(x, window, headless, "start", Corner{});
  }
  x.Xdotool({"windowfocus", "--sync", window});
  x.Xdotool({"key", "F5"});
  x.Xdotool({"type", "X1"});
  x.Xdotool({"key", "Return"});
  EXPECT_TRUE(Shows(x, window, headless, "edited", *corner));
  x.Xdotool({"key", "alt+l"});
  EXPECT_TRUE(WaitUntil([&] { return home.Read("status") == "23\n"; })) << home.Read("status");
}

INSTANTIATE_TEST_SUITE_P(
    MltermAndKitty, OtherTerminals,
    ::testing::Values(OtherTerminal{"mlterm", {"-g", "110x42", "-e"}, kMltermCorner},
                      OtherTerminal{"kitty",
                                    {"--config", "NONE", "-o", "initial_window_width=1280", "-o",
                                     "initial_window_height=1000"},
                                    std::nullopt}),
    [](const ::testing::TestParamInfo<OtherTerminal>& info) { return info.param.program; });

}  // namespace
}  // namespace tivro::testing
