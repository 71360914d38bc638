// TIVRO_FULLSCREEN and TIVRO_SCALE as the window reads them.
#include "hosts/sdl/sdl_window_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tivro::sdl {
namespace {

// Null and empty values both leave the default without a note. A scale must be a whole number from
// 1 to 16 with nothing after it, so "2x" is refused rather than read as 2.
TEST(WindowSettings, TakeWhatTheyDocumentAndNameWhatTheyIgnore) {
  const struct {
    const char* fullScreen;
    const char* scale;
    bool expectedFull;
    std::optional<int> expectedScale;
    const char* note;
  } cases[] = {
      {nullptr, nullptr, false, std::nullopt, ""},
      {"1", "2", true, 2, ""},
      {"0", "16", false, 16, ""},
      {"", "", false, std::nullopt, ""},
      {"yes", nullptr, false, std::nullopt, "TIVRO_FULLSCREEN=yes ignored"},
      {nullptr, "0", false, std::nullopt, "TIVRO_SCALE=0 ignored"},
      {nullptr, "17", false, std::nullopt, "TIVRO_SCALE=17 ignored"},
      {nullptr, "2x", false, std::nullopt, "TIVRO_SCALE=2x ignored"},
      {nullptr, "-1", false, std::nullopt, "TIVRO_SCALE=-1 ignored"},
  };
  for (const auto& c : cases) {
    const WindowSettings settings = ParseWindowSettings(c.fullScreen, c.scale);
    EXPECT_EQ(settings.fullScreen, c.expectedFull);
    EXPECT_EQ(settings.scale, c.expectedScale);
    // Only the start is compared, and an empty note is a prefix of any text. The next check closes
    // that gap: a row without a note must leave the message empty.
    EXPECT_THAT(settings.ignored, ::testing::StartsWith(c.note));
    EXPECT_EQ(settings.ignored.empty(), std::string_view(c.note).empty());
  }
}

}  // namespace
}  // namespace tivro::sdl
