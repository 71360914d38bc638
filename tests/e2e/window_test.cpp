// tivroset in a real window: an X server of its own (Xvfb), real X input
// (xdotool), the window's pictures (xwd) set against the headless runner's
// screenshots after the same input, and the data file checked byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/window_pixels.h"
#include "e2e/x_session.h"
#include "os/png_image.h"
#include "support/environment_variable.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"
#include "support/session_processes.h"

namespace tivro::testing {
namespace {

using ::testing::HasSubstr;

constexpr Point kStartPointer{320, 360};  // where the front end puts it first
constexpr Point kRowF2{100, 70};

constexpr int kHandOverStatus = 23;  // what the vurn.exe of the scratch home ends with

std::filesystem::path BuiltHome() {
  return TIVRO_HOME_DIR;
}

// The home's files; the data file is the sample's, not the build home's.
void LayOutHome(const ScratchDirectory& home, bool withPrograms) {
  std::vector<std::string> names{"datok", "datstop", "datsav", "tivro.1", "tivro.2", "tivro.txt"};
  if (withPrograms) names.insert(names.end(), {"tivroset", "tl", "tivro.exe", "kelvo.exe"});
  for (const auto& name : names) std::filesystem::copy_file(BuiltHome() / name, home.Path() / name);
  std::filesystem::copy_file(std::string(TIVRO_ASSETS_DIR) + "/tivro.dat", home.File("tivro.dat"));
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingXTools();
    ASSERT_TRUE(missing.empty()) << "missing " << missing
                                 << "; scripts/install-deps.sh installs them";
    x_.emplace();
    LayOutHome(windowHome_, true);
    LayOutHome(headlessHome_, false);
    windowHome_.Write("vurn.exe", "#!/bin/sh\n'" + (BuiltHome() / "vurn.exe").string() +
                                      "' \"$@\"\nexit " + std::to_string(kHandOverStatus) + "\n");
    std::filesystem::permissions(windowHome_.File("vurn.exe"), std::filesystem::perms::owner_all);
  }

  // The headless runner in its own home; "shot NAME" steps write there.
  void RunHeadless(const std::vector<std::string>& steps, bool execute = false) {
    std::vector<std::string> arguments{"--home", headlessHome_.Path().string()};
    if (execute) arguments.push_back("--exec");
    for (const auto& step : steps) {
      const bool shot = step.starts_with("shot ");
      arguments.insert(arguments.end(),
                       {"-e", shot ? "shot " + headlessHome_.File(step.substr(5)) : step});
    }
    const auto result = RunBuiltProgram((BuiltHome() / "tivroset-run").string(), arguments);
    ASSERT_EQ(result.status, 0) << result.err;
  }

  // tivroset in the scratch home, its window found and given the keyboard.
  void StartWindow() {
    x_->Xdotool({"mousemove", "0", "0"});  // off the window, which opens in the middle
    const char* path = std::getenv("PATH");
    tivroset_.emplace(
        windowHome_.Path(),
        std::vector<std::string>{"env", "DISPLAY=" + x_->Display(),
                                 "PATH=" + windowHome_.Path().string() + ":" + (path ? path : ""),
                                 "SDL_AUDIODRIVER=dummy",
                                 "LSAN_OPTIONS=suppressions=" + std::string(TIVRO_TEST_DIR) +
                                     "/e2e/window_leaks.supp:print_suppressions=0",
                                 "./tivroset"});
    const auto found = x_->SearchWindows({"--name", "^tivroset$"});
    ASSERT_EQ(found.status, 0) << "no window; tivroset said: " << tivroset_->Err();
    windowId_ = found.out.substr(0, found.out.find('\n'));
    x_->Xdotool({"windowfocus", "--sync", windowId_});
  }

  // Waits until the window shows the headless screenshot of that name.
  ::testing::AssertionResult WindowShows(const std::string& shot, Point pointer) {
    const os::PngImage expected = os::ReadPng(headlessHome_.File(shot));
    WindowPicture picture;
    int differing = 0;
    if (WaitUntil([&] {
          picture = x_->Picture(windowId_);
          differing = Differences(picture, expected, pointer);
          return differing == 0;
        })) {
      scale_ = picture.width / kWidth;
      return ::testing::AssertionSuccess();
    }
    const std::string stem =
        ::testing::TempDir() + "tivroset-window-" + std::filesystem::path(shot).stem().string();
    os::WriteRgbPng(stem + ".actual.png", picture.width, picture.height, picture.pixels);
    std::filesystem::copy_file(headlessHome_.File(shot), stem + ".png",
                               std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionFailure()
           << differing << " pixels differ from the headless " << shot << " (window "
           << picture.width << "x" << picture.height << "); see " << stem << ".actual.png and "
           << stem << ".png";
  }

  void ClickAt(Point point) {
    x_->Xdotool({"mousemove", "--window", windowId_, "--sync",
                 std::to_string(point.x * scale_ + scale_ / 2),
                 std::to_string(point.y * scale_ + scale_ / 2), "click", "1"});
  }

  std::vector<std::uint8_t> PixelsOf(const std::string& shot) const {
    return os::ReadPng(headlessHome_.File(shot)).indices;
  }

  bool DataFileBecomes(const std::string& bytes) {
    return WaitUntil([&] { return windowHome_.Read("tivro.dat") == bytes; });
  }

  std::optional<XServer> x_;
  ScratchDirectory windowHome_;
  ScratchDirectory headlessHome_;
  std::optional<BesideProgram> tivroset_;
  std::string windowId_;
  int scale_ = 1;
};

TEST_F(Window, EditSaveClickCancelAndHandOver) {
  ASSERT_NO_FATAL_FAILURE(
      RunHeadless({"shot start.png", "key F5", "type X1", "key Enter", "key S", "click left 100 70",
                   "shot editor.png", "key Esc", "shot cancelled.png"}));
  const std::string saved = headlessHome_.Read("tivro.dat");
  ASSERT_THAT(saved, HasSubstr("SCANX1\r\n"));

  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_TRUE(WindowShows("start.png", kStartPointer));
  x_->Xdotool({"key", "F5"});
  x_->Xdotool({"type", "X1"});
  x_->Xdotool({"key", "Return", "s"});
  EXPECT_TRUE(DataFileBecomes(saved)) << "the data file is not the headless runner's";

  ClickAt(kRowF2);
  ASSERT_TRUE(WindowShows("editor.png", kRowF2));
  x_->Xdotool({"key", "Escape"});
  ASSERT_TRUE(WindowShows("cancelled.png", kRowF2));

  // The stand-in shows its line on the console and waits for a key.
  x_->Xdotool({"key", "alt+l"});
  EXPECT_FALSE(tivroset_->WaitForExit(300ms).has_value()) << tivroset_->Err();
  x_->Xdotool({"key", "Return"});
  EXPECT_EQ(tivroset_->WaitForExit(kStateLimit), kHandOverStatus) << tivroset_->Err();
  EXPECT_EQ(windowHome_.Read("tivro.dat"), saved);
}

TEST_F(Window, F1ShowsTheViewerOnTheTextScreenAndEscReturns) {
  const testing::EnvironmentVariable path("PATH", testing::PathWithBuiltHome());
  const testing::EnvironmentVariable locale("LC_ALL", "C.UTF-8");
  ASSERT_NO_FATAL_FAILURE(RunHeadless({"shot start.png", "key F1", "shot viewer.png", "key Down",
                                       "shot down.png", "key Esc", "shot back.png"},
                                      true));

  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_TRUE(WindowShows("start.png", kStartPointer));
  x_->Xdotool({"key", "F1"});
  ASSERT_TRUE(WindowShows("viewer.png", kStartPointer));
  // The entry is one line longer than the screen: a turn of the wheel
  // scrolls as far as Down does.
  x_->Xdotool({"mousemove", "--window", windowId_, "--sync", "200", "200", "click", "5"});
  ASSERT_TRUE(WindowShows("down.png", kStartPointer));
  x_->Xdotool({"key", "Up"});
  ASSERT_TRUE(WindowShows("viewer.png", kStartPointer));
  x_->Xdotool({"key", "Escape"});
  ASSERT_TRUE(WindowShows("back.png", kStartPointer));
  EXPECT_EQ(PixelsOf("back.png"), PixelsOf("start.png"));
}

// A German layout's AltGr chords, pressed as the keys they are (the right
// Alt, keycode 108, held over the key's code): on the setup screen "←"
// (AltGr+Z; code page 437's glyph for ESC), "↓", "→" and "€" leave nothing
// and change nothing; in a field the characters the editor takes go in,
// the others (the arrows, the euro sign, { } ~ |) nowhere, and nothing is
// lost.
TEST_F(Window, AltGrChordsOfAGermanLayoutTypeOnlyWhatTheEditorTakes) {
  ASSERT_NO_FATAL_FAILURE(
      RunHeadless({"shot start.png", "key F5", "type @\\[]", "key Enter", "key S"}));
  const std::string saved = headlessHome_.Read("tivro.dat");
  ASSERT_THAT(saved, HasSubstr("SCAN@\\[]\r\n"));

  // The server keeps the layout once its client is gone (by default it
  // resets when the last one leaves).
  x_.emplace(std::vector<std::string>{"-noreset"});
  const auto layout = x_->Client({"setxkbmap", "-layout", "de"});
  ASSERT_EQ(layout.status, 0) << layout.err;
  ASSERT_THAT(x_->Client({"setxkbmap", "-query"}).out, HasSubstr("layout:     de\n"));
  // The keycodes of the keys that carry them on a German keyboard.
  const struct {
    const char* character;
    const char* keycode;
  } chords[] = {{"@", "24"}, {"\\", "20"}, {"[", "17"}, {"]", "18"}, {"{", "16"}, {"}", "19"},
                {"~", "35"}, {"|", "94"},  {"←", "29"}, {"→", "31"}, {"↓", "30"}, {"€", "26"}};
  const auto press = [&](const std::vector<std::string>& characters) {
    for (const std::string& character : characters) {
      const auto chord = std::find_if(std::begin(chords), std::end(chords),
                                      [&](const auto& c) { return character == c.character; });
      ASSERT_NE(chord, std::end(chords)) << character;
      x_->Xdotool({"keydown", "108", "key", chord->keycode, "keyup", "108"});
    }
  };

  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_TRUE(WindowShows("start.png", kStartPointer));
  press({"←", "↓", "→", "€"});
  EXPECT_FALSE(tivroset_->WaitForExit(500ms).has_value()) << "an AltGr chord left";
  EXPECT_TRUE(WindowShows("start.png", kStartPointer));
  x_->Xdotool({"key", "F5"});
  std::vector<std::string> all;
  for (const auto& chord : chords) all.push_back(chord.character);
  press(all);
  x_->Xdotool({"key", "Return", "s"});
  EXPECT_TRUE(DataFileBecomes(saved)) << windowHome_.Read("tivro.dat");
  EXPECT_FALSE(tivroset_->WaitForExit(100ms).has_value());
}

TEST_F(Window, EscEndsItAndTheDataFileStays) {
  ASSERT_NO_FATAL_FAILURE(RunHeadless({"shot start.png"}));
  const std::string sample = windowHome_.Read("tivro.dat");

  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_TRUE(WindowShows("start.png", kStartPointer));
  x_->Xdotool({"key", "Escape"});
  EXPECT_EQ(tivroset_->WaitForExit(kStateLimit), 0) << tivroset_->Err();
  EXPECT_EQ(windowHome_.Read("tivro.dat"), sample);
}

// A window destroyed from outside (its X connection killed) ends the program
// on its console as closing it does: a viewer that ignores the hang-up, and
// the job it started in a process group of its own, are killed after the grace.
TEST_F(Window, AWindowKilledFromOutsideEndsTheViewersWholeSession) {
  ASSERT_NO_FATAL_FAILURE(RunHeadless({"shot start.png"}));
  std::filesystem::remove(windowHome_.File("tl"));
  windowHome_.Write("tl",
                    "#!/bin/bash\ntrap '' HUP\nset -m\nsleep 1000 &\necho $$ >\"$0.pid\"\nwait\n");
  std::filesystem::permissions(windowHome_.File("tl"), std::filesystem::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(StartWindow());
  ASSERT_TRUE(WindowShows("start.png", kStartPointer));
  x_->Xdotool({"key", "F1"});
  ASSERT_TRUE(WaitUntil([&] { return windowHome_.Read("tl.pid").ends_with('\n'); }));
  const int viewer = std::stoi(windowHome_.Read("tl.pid"));
  x_->Xdotool({"windowkill", windowId_});
  EXPECT_TRUE(tivroset_->WaitForExit(kStateLimit).has_value()) << tivroset_->Err();
  EXPECT_EQ(RunningInSession(viewer), std::vector<int>{});
}

}  // namespace
}  // namespace tivro::testing
