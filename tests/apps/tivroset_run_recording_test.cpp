// tivroset-run's recordings: the screen as an animated GIF timed by the
// virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "os/png_image.h"
#include "pc/arrow_pointer.h"
#include "pc/pixel_box.h"
#include "support/gif_frames.h"
#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

// Thirty steps on the setup screen: two fields edited, the toggles, a wait.
constexpr const char* kSession = R"(move 320 240
key F5
type scan
key Enter
move 100 100
key F3
key Backspace
key Backspace
type xy
key Enter
key B
key C
key B
key C
wait 200
key F10
key F10
key F4
key Esc
move 200 150
wait 100
key Down
key Up
move 500 300
)";

testing::ProgramResult RunRunner(const std::vector<std::string>& arguments) {
  const auto runner = std::filesystem::path(TIVRO_HOME_DIR) / "tivroset-run";
  return testing::RunBuiltProgram(std::filesystem::relative(runner, TIVRO_APPS_DIR).string(),
                                  arguments);
}

// The virtual time of the run's last event, the "end".
std::uint64_t EndTime(const std::string& log) {
  const auto at = log.rfind(R"({"t":)");
  return std::stoull(log.substr(at + 5));
}

// The indexed screenshot in the colours it shows, the pointer drawn on it where asked.
std::vector<os::Rgb> ShotColours(const std::string& path, const pc::PixelPoint* pointer) {
  os::PngImage shot = os::ReadPng(path);
  if (pointer)
    pc::OverlayArrowPointer(shot.indices, shot.width, shot.height, pointer->x, pointer->y);
  std::vector<os::Rgb> colours;
  for (const std::uint8_t index : shot.indices) colours.push_back(shot.palette.at(index));
  return colours;
}

class Recording : public ::testing::Test {
 protected:
  void SetUp() override { testing::CopyHome(home_); }
  testing::ProgramResult Run(const std::string& script, std::vector<std::string> more = {}) const {
    home_.Write("session.txt", script);
    std::vector<std::string> arguments{
        "--home",   home_.Path().string(),    "--script", home_.File("session.txt"),
        "--log",    home_.File("log"),        "--shot",   home_.File("end.png"),
        "--record", home_.File("session.gif")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunRunner(arguments);
  }
  testing::ScratchDirectory home_;
};

// The last frame is the screen as --shot takes it, with the pointer where the
// session left it; the frames last as long as the run, to the hundredth.
TEST_F(Recording, EndsOnTheShotAndLastsTheVirtualTime) {
  const pc::PixelPoint pointer{500, 300};
  const struct {
    const char* name;
    std::vector<std::string> options;
    const pc::PixelPoint* pointer;
  } cases[] = {
      {"mouse", {}, &pointer},
      {"no mouse", {"--no-mouse"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = Run(kSession, c.options);
    ASSERT_EQ(result.status, 0) << result.err;
    const testing::GifShown gif = testing::ReadGif(home_.File("session.gif"));
    ASSERT_EQ(gif.width, 640);
    ASSERT_EQ(gif.height, 480);
    EXPECT_TRUE(gif.loops);
    EXPECT_TRUE(gif.Picture() == ShotColours(home_.File("end.png"), c.pointer));
    EXPECT_EQ(gif.TotalCs(), EndTime(home_.Read("log")) / 10);
    EXPECT_LT(std::filesystem::file_size(home_.File("session.gif")), 200u * 1024);
    // Only what changed: all frames but the first are smaller than the screen.
    for (std::size_t k = 1; k < gif.frames.size(); ++k)
      EXPECT_LT(gif.frames[k].width * gif.frames[k].height, 640 * 480) << "frame " << k;
  }
}

// Saving shows the pressed button with its message for 0.3 s, as near as the
// BIOS clock's 55 ms ticks come, after the screen as it started.
TEST_F(Recording, PressedLookLastsItsTime) {
  const auto result = Run("wait 1000\nkey S\nwait 1000\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const testing::GifShown gif = testing::ReadGif(home_.File("session.gif"));
  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.frames[0].delayCs, 100);
  EXPECT_NEAR(gif.frames[1].delayCs, 30, 3);
}

}  // namespace
}  // namespace tivro
