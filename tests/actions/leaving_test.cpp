#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/action_test_support.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::Milestones;
using testing::SampleBytes;

// The milestones after the event loop was last entered (the mouse ranges set).
std::vector<std::string> SinceTheLastReentry(const FrontEndRun& run) {
  const auto milestones = Milestones(run);
  auto from = milestones.end();
  for (auto m = milestones.begin(); m != milestones.end(); ++m) {
    if (*m == "mouse 8") from = m + 1;
  }
  return {from, milestones.end()};
}

// ESC, by the kind of command tail: leave_test.cpp.
TEST(Leaving, EveryWayOutLeavesTheFileAsItWas) {
  const std::string fromMain = "\xFF";
  const struct {
    std::string step;
    std::string tail;
    std::vector<std::string> milestones;  // from the leaving step to the end
  } cases[] = {
      {"key Alt+L", "", {"handover vurn.exe", "exit 0"}},
      {"key Alt+Y", "", {"handover kelvo.exe", "exit 0"}},
      {"key Alt+Z", "", {"handover kelvo.exe", "exit 0"}},
      {"key Alt+L", fromMain, {"handover vurn.exe", "exit 0"}},
      {"click left 100 440", fromMain, {"handover tivro.exe", "exit 0"}},
      {"click left 100 440", "abc", {"handover tivro.exe abc", "exit 0"}},
      {"click left 100 440", "", {"mode text", "exit 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step + " with the tail '" + c.tail + "'");
    FrontEndRun run;
    run.Options().machine.commandTail = c.tail;
    // A changed value that nobody saves; the leaving step is the script's last,
    // so a front end that came back would end with the script.
    EXPECT_EQ(run.Run("key F10\n" + c.step), 0);
    EXPECT_EQ(SinceTheLastReentry(run), c.milestones);
    EXPECT_EQ(run.DataFile(), SampleBytes());
  }
}

}  // namespace
}  // namespace tivro
