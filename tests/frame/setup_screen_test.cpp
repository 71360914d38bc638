/*
 * Runs the front end headless with an empty script, expects exit status 0 and compares the screen
 * it leaves with the stored after_start image.
 */
#include <gtest/gtest.h>

#include "support/front_end_run.h"
#include "support/golden_image.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::MatchesGoldenImage;

std::string Expected(std::string_view name) {
  return std::string(TIVRO_TEST_DIR) + "/setup_screen_data/expected/" + std::string(name) + ".png";
}

TEST(SetupScreen, AfterStart) {
  FrontEndRun run;
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_TRUE(MatchesGoldenImage(run.Screen(), Expected("after_start")));
}

}  // namespace
}  // namespace tivro
