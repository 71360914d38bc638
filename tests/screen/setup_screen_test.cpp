// The setup screen as the headless front end leaves it, against reviewed images.
#include <gtest/gtest.h>

#include "frame/front_end_checks.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"

namespace tivro {
namespace {

using testing::ExpectedScreen;
using testing::FrontEndRun;
using testing::MatchesGoldenImage;

TEST(SetupScreen, AfterStart) {
  FrontEndRun run;
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_TRUE(MatchesGoldenImage(run.Screen(), ExpectedScreen("after_start")));
}

// The script ends while the editor waits: row F2's label panel is pressed
// (from the hit bound y 58) and the block cursor stands after the text.
TEST(SetupScreen, EditingARowPickedWithTheMouse) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("click left 300 70\ntype x"), 0);
  EXPECT_TRUE(MatchesGoldenImage(run.Screen(), ExpectedScreen("editing_row_f2")));
}

// Raised again, the panel keeps its top at the hit bound, 2 pixels above the
// others; the label is drawn again and the value has no cursor.
TEST(SetupScreen, AfterAnEdit) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("key F5\ntype X\nkey Enter"), 0);
  EXPECT_TRUE(MatchesGoldenImage(run.Screen(), ExpectedScreen("after_edit_f5")));
}

// Entering the event loop limits the pointer to x 0..633 and y 0..470.
TEST(SetupScreen, ThePointerStopsShortOfTheLastColumnsAndRows) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("move 639 479"), 0);
  EXPECT_EQ(run.Pc().Mouse().X(), 633);
  EXPECT_EQ(run.Pc().Mouse().Y(), 470);
}

}  // namespace
}  // namespace tivro
