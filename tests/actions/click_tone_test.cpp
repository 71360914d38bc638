#include <gtest/gtest.h>

#include <string>

#include "actions/action_test_support.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::SampleWith;

TEST(ClickTone, SoundsForEveryActionUnlessTheSwitchSaysTonAus) {
  const struct {
    const char* action;
    const char* steps;
  } actions[] = {
      {"F10 toggle", "key F10"},
      {"B toggle", "key B"},
      {"C toggle", "key C"},
      {"save", "key S"},
      {"defaults", "key W"},
      {"row F2 by key", "key F2\nkey Enter"},
      {"row T by click", "click left 100 358\nkey Enter"},
  };
  const struct {
    const char* line16;
    bool sounds;
  } switches[] = {{"ton=an", true}, {"", true}, {"ton=aus", false}, {"TON=AUS", false}};
  for (const auto& action : actions) {
    for (const auto& sound : switches) {
      SCOPED_TRACE(std::string(action.action) + " with '" + sound.line16 + "'");
      // A fresh run for each pairing keeps the tones of earlier ones out of the count.
      FrontEndRun run;
      run.Home().Write("tivro.dat", SampleWith({{16, sound.line16}}));
      EXPECT_EQ(run.Run(action.steps), 0);
      const auto tones = run.Events("tone");
      // ASSERT ends the test on a wrong count, so tones[0] is not read from an empty list.
      ASSERT_EQ(tones.size(), sound.sounds ? 1u : 0u);
      if (sound.sounds) {
        EXPECT_EQ(tones[0]["hz"], 100);
        EXPECT_EQ(tones[0]["ticks"], 1);
      }
    }
  }
}

}  // namespace
}  // namespace tivro
