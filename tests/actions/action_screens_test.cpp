#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actions/action_test_support.h"
#include "frame/front_end.h"
#include "hosts/headless/headless_host.h"
#include "pc/current_machine.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::MatchesGoldenImage;
using testing::SampleWith;

std::string Expected(std::string_view name) {
  return std::string(TIVRO_TEST_DIR) + "/actions/expected/" + std::string(name) + ".png";
}

// A headless host that keeps the screen as it stood when the front end began
// its first wait of a given length. The messages on the buttons ("SPEICHERE",
// "Setze Standard") show only during such a wait, and script steps, shots
// included, come in only when the front end reads the keyboard.
class WaitWatchingHost : public headless::HeadlessHost {
 public:
  WaitWatchingHost(std::string_view script, const headless::Options& options,
                   std::uint32_t watchedTicks)
      : HeadlessHost(headless::ParseScript(script), options), watchedTicks_(watchedTicks) {}

  void WaitTicks(pc::Machine& machine, std::uint32_t ticks) override {
    if (ticks == watchedTicks_ && !seen_) seen_ = machine.Video().Render();
    HeadlessHost::WaitTicks(machine, ticks);
  }

  const std::optional<pc::ScreenImage>& Seen() const { return seen_; }

 private:
  std::uint32_t watchedTicks_;
  std::optional<pc::ScreenImage> seen_;
};

// Runs the front end in the home of `run` and gives the screen at the start
// of its first wait of `seconds`.
std::optional<pc::ScreenImage> ScreenAtFirstWait(FrontEndRun& run, std::string_view script,
                                                 double seconds) {
  WaitWatchingHost host(script, run.Options(), pc::Machine::SecondsToTicks(seconds));
  pc::Machine machine(host, host.Setup());
  try {
    const pc::AttachedPc attached(machine);
    FrontEndMain();
  } catch (const headless::Stop&) {
    // the script has ended
  }
  return host.Seen();
}

TEST(ActionScreens, AfterEachToggle) {
  const struct {
    const char* name;
    const char* steps;
  } cases[] = {
      {"after_f10", "key F10"},
      {"after_b", "key B"},
      {"after_c", "key C"},
      {"after_f10_twice", "key F10\nkey F10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run;
    EXPECT_EQ(run.Run(c.steps), 0);
    EXPECT_TRUE(MatchesGoldenImage(run.Screen(), Expected(c.name)));
  }
}

TEST(ActionScreens, DuringAndAfterSaveAndDefaults) {
  // The defaults start from other values, so that their clearing shows.
  const struct {
    const char* name;
    std::string dataFile;
    const char* key;
    double messageWait;  // the message stands on the button during this wait
  } cases[] = {
      {"defaults", SampleWith(testing::NotDefaults()), "key W", 0.5},
      {"save", testing::SampleBytes(), "key S", 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run;
    run.Home().Write("tivro.dat", c.dataFile);
    const auto during = ScreenAtFirstWait(run, c.key, c.messageWait);
    ASSERT_TRUE(during.has_value());
    EXPECT_TRUE(MatchesGoldenImage(*during, Expected(std::string(c.name) + "_during")));
    EXPECT_EQ(run.Run(c.key), 0);
    EXPECT_TRUE(MatchesGoldenImage(run.Screen(), Expected(std::string(c.name) + "_after")));
  }
}

TEST(ActionScreens, AfterHelpWithTheValuesChangedBefore) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("key F10\nkey B\nkey C\nkey F1"), 0);
  EXPECT_TRUE(MatchesGoldenImage(run.Screen(), Expected("after_help")));
}

}  // namespace
}  // namespace tivro
