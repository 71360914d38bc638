// The golden images' update rule: TIVRO_UPDATE_GOLDEN=1 rewrites a golden in
// the test that owns it, and every other test that shows the same screen
// still compares with it.
#include "support/golden_image.h"

#include <gtest/gtest.h>

#include "pc/screenshot.h"
#include "support/environment_variable.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

pc::ScreenImage TwoPixels(std::uint8_t right) {
  pc::ScreenImage image{2, 1, {0, right}, {}};
  image.palette[1] = {255, 255, 255};
  return image;
}

TEST(GoldenImage, OnlyItsOwnerRewritesItOnRequest) {
  testing::ScratchDirectory scratch;
  const std::string golden = scratch.File("screen.png");
  pc::WriteScreenshot(TwoPixels(0), golden);
  const testing::EnvironmentVariable update("TIVRO_UPDATE_GOLDEN", "1");

  EXPECT_FALSE(testing::MatchesGoldenImage(TwoPixels(1), golden, testing::kOwnedElsewhere));
  EXPECT_TRUE(testing::MatchesGoldenImage(TwoPixels(0), golden, testing::kOwnedElsewhere));
  EXPECT_TRUE(testing::MatchesGoldenImage(TwoPixels(1), golden));
  EXPECT_TRUE(testing::MatchesGoldenImage(TwoPixels(1), golden, testing::kOwnedElsewhere));
}

}  // namespace
}  // namespace tivro
