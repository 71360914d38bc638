// The README shows a short session moving: the build records
// docs/setup-session.txt with tivroset-run, and the committed recording must
// be what the build makes now, frame for frame, so that it is remade
// whenever the screen changes.
#include <gtest/gtest.h>

#include <string>

#include "support/gif_frames.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

constexpr const char* kRecording = "docs/setup-session.gif";

TEST(Readme, ShowsTheRecordingTheBuildMakes) {
  const std::string readme =
      testing::ScratchDirectory::ReadFile(std::string(TIVRO_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find(std::string("(") + kRecording + ")"), std::string::npos);
  const testing::GifShown built = testing::ReadGif(std::string(TIVRO_BUILD_DIR) + "/" + kRecording);
  const testing::GifShown committed =
      testing::ReadGif(std::string(TIVRO_SOURCE_DIR) + "/" + kRecording);
  ASSERT_GT(built.frames.size(), 10u);
  EXPECT_TRUE(built.frames == committed.frames && built.width == committed.width &&
              built.height == committed.height)
      << "the screen changed: review " << TIVRO_BUILD_DIR << "/" << kRecording << " and copy it to "
      << kRecording;
}

}  // namespace
}  // namespace tivro
