// How long the window host rests while the front end waits for input.
#include "hosts/sdl/sdl_rest.h"

#include <gtest/gtest.h>

namespace tivro::sdl {
namespace {

TEST(SdlRest, UntilTheNextEventUnlessSomethingFallsDueFirst) {
  const struct {
    const char* name;
    DueThings due;
    std::optional<std::uint64_t> rest;
  } cases[] = {
      // present, the speaker's close, input just came, a button held
      {"nothing pending", {std::nullopt, std::nullopt, false, false}, std::nullopt},
      {"a present due", {5, std::nullopt, false, false}, 5},
      {"the speaker's close and a present", {7, 3000, false, false}, 7},
      {"the speaker's close alone", {std::nullopt, 3000, false, false}, 3000},
      {"input just came", {std::nullopt, std::nullopt, true, false}, kAwakeRestMs},
      {"a held button repeats", {std::nullopt, std::nullopt, false, true}, kAwakeRestMs},
      {"a present sooner than the held button's look", {3, std::nullopt, false, true}, 3},
  };
  for (const auto& [name, due, rest] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RestLength(due), rest);
  }
}

}  // namespace
}  // namespace tivro::sdl
