// The window on a bare X server (Xvfb, no window manager): Alt+Enter lays the
// screen over the whole display and back, TIVRO_FULLSCREEN starts that way,
// TIVRO_SCALE sets the first size, and the window carries the suite's icon.
// Each time the window's pixels must be the screen, scaled.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/window_pixels.h"
#include "e2e/x_session.h"
#include "os/png_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro::testing {
namespace {

// Larger than the 1280x960 window and no whole multiple of 640x480, so the full screen cannot be
// mistaken for a window size and needs uneven scaling.
constexpr int kDisplayWidth = 1400;  // the XServer's screen
constexpr int kDisplayHeight = 1100;

// Compared as a whole, so a window with only one side right does not count.
struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// Where the front end puts the pointer first.
constexpr PointerSquare kStartPointer{320, 360};

class FullScreen : public ::testing::Test {
 protected:
  // Missing tools fail the test here rather than skip it. The programs and data are copied to a
  // scratch home, and the reference picture is made from that same home before a window opens, so
  // both show the same data.
  void SetUp() override {
    const std::string missing = MissingXTools();
    ASSERT_TRUE(missing.empty()) << "missing " << missing;
    x_.emplace();
    for (const char* name : {"tivroset", "datok", "datstop", "datsav", "tivro.1", "tivro.2"}) {
      std::filesystem::copy_file(std::filesystem::path(TIVRO_HOME_DIR) / name, home_.File(name));
    }
    std::filesystem::copy_file(TIVRO_ASSETS_DIR "/tivro.dat", home_.File("tivro.dat"));
    const auto run =
        RunBuiltProgram(TIVRO_HOME_DIR "/tivroset-run",
                        {"--home", home_.Path().string(), "--shot", home_.File("s.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    shot_ = os::ReadPng(home_.File("s.png"));
  }

  // The given variables come after the fixed ones, so env lets them win. A failed ASSERT_EQ leaves
  // only this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Start(const std::vector<std::string>& environment) {
    std::vector<std::string> command{"env", "DISPLAY=" + x_->Display(), "SDL_AUDIODRIVER=dummy",
                                     "LSAN_OPTIONS=suppressions=" TIVRO_TEST_DIR
                                     "/e2e/window_leaks.supp:print_suppressions=0"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back("./tivroset");
    tivroset_.emplace(home_.Path(), command);
    const auto found = x_->SearchWindows({"--name", "^tivroset$"});
    ASSERT_EQ(found.status, 0) << "no window; tivroset said: " << tivroset_->Err();
    // The search prints one window id per line; the first is taken.
    window_ = found.out.substr(0, found.out.find('\n'));
  }

  // Waits until the window has that size and shows the start screen scaled.
  ::testing::AssertionResult Shows(Size size) {
    // The size is compared first, and pixels only once it fits. A message with -1 differing pixels
    // therefore means that the wanted size was never seen.
    WindowPicture picture;
    int differing = -1;
    const bool shown = WaitUntil([&] {
      picture = x_->Picture(window_);
      if (Size{picture.width, picture.height} != size) return false;
      differing = DifferingPixels(picture, shot_, kStartPointer);
      return differing == 0;
    });
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << picture.width << "x" << picture.height << ", " << differing
           << " pixels differ from the scaled screen (wanted " << size.width << "x" << size.height
           << ")";
  }

  // Declared before tivroset_ and so destroyed after it: the program ends while its display and
  // its home still exist.
  std::optional<XServer> x_;
  ScratchDirectory home_;
  os::PngImage shot_;
  std::optional<BesideProgram> tivroset_;
  std::string window_;
};

TEST_F(FullScreen, AltEnterCoversTheDisplayAndGoesBackWithoutAWindowManager) {
  ASSERT_NO_FATAL_FAILURE(Start({}));
  ASSERT_TRUE(Shows({1280, 960}));
  // No window manager hands out the focus here, and xdotool's keys go to the focused window, so it
  // is set by hand and waited for.
  x_->Xdotool({"windowfocus", "--sync", window_});
  x_->Xdotool({"key", "alt+Return"});
  // Also the wait between the two key presses: the second is sent only after the first has taken
  // effect or the wait has run out.
  EXPECT_TRUE(Shows({kDisplayWidth, kDisplayHeight}));
  x_->Xdotool({"key", "alt+Return"});
  EXPECT_TRUE(Shows({1280, 960}));
  // xprop describes each picture in the property with its size, so the text shows that a 64x64
  // icon is set.
  const auto icon = x_->Client({"xprop", "-id", window_, "_NET_WM_ICON"});
  EXPECT_NE(icon.out.find("Icon (64 x 64)"), std::string::npos) << "no icon: " << icon.err;
}

TEST_F(FullScreen, TheEnvironmentSetsTheFirstSizeOrTheFullScreen) {
  // At scale 1 the window is 640x480, half of the 1280x960 that the other test sees without the
  // variable.
  const struct {
    std::vector<std::string> environment;
    Size size;
  } cases[] = {
      {{"TIVRO_SCALE=1"}, {640, 480}},
      {{"TIVRO_FULLSCREEN=1"}, {kDisplayWidth, kDisplayHeight}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.front());
    ASSERT_NO_FATAL_FAILURE(Start(c.environment));
    EXPECT_TRUE(Shows(c.size));
    // Ends this case's program, so that the next search by name finds only the new window; the X
    // server is kept.
    tivroset_.reset();
  }
}

}  // namespace
}  // namespace tivro::testing
