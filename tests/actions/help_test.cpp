#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/action_test_support.h"
#include "frame/hooked_run.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using ::testing::ElementsAre;
using testing::FrontEndRun;
using testing::Milestones;
using testing::SampleWith;

std::vector<std::string> ViewerCommands(const FrontEndRun& run) {
  std::vector<std::string> commands;
  for (const auto& event : run.Events("run")) commands.push_back(event["cmd"]);
  return commands;
}

// ESC typed while the viewer is up waits in the keyboard buffer; the drawing
// of the setup screen after help empties the buffer, so the ESC does not leave.
TEST(Help, KeysTypedWhileTheViewerIsUpAreDropped) {
  FrontEndRun run;
  testing::HookedRun hooked(run, "key F1");
  hooked.host.afterCommand = [](pc::Machine& machine) { machine.Keyboard().Push({27, 1}); };
  EXPECT_EQ(hooked.Run(), testing::HookedRun::kStopped);  // still waiting when the script ran out
  EXPECT_EQ(ViewerCommands(run).size(), 1u);
}

std::string RowPoint(int formRow, int x = 100) {
  return std::to_string(x) + " " + std::to_string(70 + 32 * (formRow - 1));
}

TEST(Help, EachAreaGivesItsTopic) {
  struct Case {
    std::string step;
    const char* topic;
  };
  std::vector<Case> cases = {
      {"key F1", "382"},
      {"key ?", "382"},
      {"click left 580 440", "382"},
      {"click right 580 440", "382"},
      {"click right 100 390", "451"},
      {"click right 400 390", "455"},
      {"click right 500 390", "455"},
      {"click right 100 440", "476"},
      {"click right 280 438", "476"},
      {"click right 450 440", "476"},
      {"click right 534 438", "476"},
  };
  const char* rowTopics[] = {"392", "397", "399", "403", "408", "414", "418", "425", "431", "437"};
  for (int row = 1; row <= 10; ++row) {
    for (const int x : {100, 300})
      cases.push_back({"click right " + RowPoint(row, x), rowTopics[row - 1]});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    FrontEndRun run;
    EXPECT_EQ(run.Run(c.step), 0);
    EXPECT_THAT(ViewerCommands(run),
                ElementsAre("tl " + run.Home().Slashed() + "tivro.txt /T " + c.topic));
  }
}

TEST(Help, EmptyViewerOptionLeavesTwoBlanks) {
  FrontEndRun run;
  run.Home().Write("tivro.dat", SampleWith({{15, ""}}));
  EXPECT_EQ(run.Run("key F1"), 0);
  EXPECT_THAT(ViewerCommands(run), ElementsAre("tl " + run.Home().Slashed() + "tivro.txt  382"));
}

TEST(Help, OutsideEveryAreaNoViewerRuns) {
  // Between two rows, on the bounds of row F2 and the strip, between the
  // strip and the help button, between the B and the C line, right of the
  // rows, and the middle button.
  for (const char* step : {"click right 100 85", "click right 300 85", "click right 24 70",
                           "click right 100 81", "click right 535 440", "click right 540 440",
                           "click right 318 390", "click right 620 70", "click middle 580 440"}) {
    SCOPED_TRACE(step);
    FrontEndRun run;
    EXPECT_EQ(run.Run(step), 0);
    EXPECT_TRUE(ViewerCommands(run).empty());
  }
}

TEST(Help, AfterTheViewerTheScreenIsSetUpAgain) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("key F1"), 0);
  // The full drawing ends with the mouse reset, the pointer put back and
  // shown, and both ranges; help leaves through the text mode and comes back.
  const std::string home = run.Home().Slashed();
  EXPECT_THAT(
      Milestones(run),
      ElementsAre("mode graphics", "mouse 0", "mouse 4", "mouse 1", "mouse 7", "mouse 8", "mouse 2",
                  "mode text", "run tl " + home + "tivro.txt /T 382", "mode graphics", "mouse 0",
                  "mouse 4", "mouse 1", "mouse 7", "mouse 8", "end script-end"));
}

}  // namespace
}  // namespace tivro
