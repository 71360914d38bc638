// The README shows the setup screen: the build takes the screenshot with
// tivroset-run, and both it and the copy the README links to must be the
// reviewed start screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "frame/front_end_checks.h"
#include "support/golden_image.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

constexpr const char* kReadmeImage = "docs/setup-screen.png";

TEST(Readme, ShowsTheStartScreenNearTheTop) {
  const std::string readme =
      testing::ScratchDirectory::ReadFile(std::string(TIVRO_SOURCE_DIR) + "/README.md");
  const std::size_t link = readme.find(std::string("(") + kReadmeImage + ")");
  ASSERT_NE(link, std::string::npos);
  EXPECT_LT(std::count(readme.begin(), readme.begin() + static_cast<std::ptrdiff_t>(link), '\n'),
            15);
  for (const std::string& image : {std::string(TIVRO_SOURCE_DIR) + "/" + kReadmeImage,
                                   std::string(TIVRO_BUILD_DIR) + "/" + kReadmeImage}) {
    EXPECT_TRUE(testing::MatchesGoldenImage(testing::ScreenOfShot(image),
                                            testing::ExpectedScreen("after_start"),
                                            testing::kOwnedElsewhere))
        << image;
  }
}

}  // namespace
}  // namespace tivro
