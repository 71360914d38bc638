/*
 * Tests the mouse at two levels: the driver's numbered functions, called through a register set,
 * and the kit functions built on them. The first tests each own a driver and read its state back
 * directly. The later ones use a fixture whose machine records driver calls as host events, so
 * they can check which functions ran and in what order, along with the shared flag cursorShown.
 */
#include "kit/mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/null_host.h"

namespace tivro {
namespace {

using pc::MouseRegisters;

using Fn = pc::MouseFunction;

// The function number goes in as ax. Interrupt writes its answers into the same registers, so the
// returned copy holds the results.
MouseRegisters Call(pc::MouseDriver& driver, Fn function, std::int16_t cx = 0,
                    std::int16_t dx = 0) {
  MouseRegisters registers{static_cast<std::int16_t>(function), 0, cx, dx, 0};
  driver.Interrupt(registers);
  return registers;
}

// The range 100 to 200 and the show are there to be undone. The right button is held across the
// reset and must still be reported after it.
TEST(MouseDriver, ResetHidesCentresAndOpensTheRangesButKeepsButtons) {
  pc::MouseDriver driver;
  driver.SetButtonCount(3);
  Call(driver, Fn::kSetXRange, 100, 200);
  Call(driver, Fn::kShowPointer);
  driver.SetButton(pc::kRightButton, true);
  const auto reset = Call(driver, Fn::kReset);
  EXPECT_EQ(reset.ax, -1);
  EXPECT_EQ(reset.bx, 3);
  EXPECT_EQ(driver.HideCounter(), -1);
  EXPECT_FALSE(driver.PointerVisible());
  EXPECT_EQ(driver.X(), 320);
  EXPECT_EQ(driver.Y(), 240);
  EXPECT_EQ(driver.MinX(), 0);
  EXPECT_EQ(driver.MaxX(), 639);
  EXPECT_EQ(driver.MaxY(), 479);
  const auto status = Call(driver, Fn::kStatus);
  EXPECT_EQ(status.bx, pc::kRightButton);
  EXPECT_EQ(status.cx, 320);
  EXPECT_EQ(status.dx, 240);
}

// Reset leaves -1, and the second show stays at 0. Two hides then go down to -2, so one show
// reaches only -1 and the pointer stays hidden.
TEST(MouseDriver, HideCounterNeedsAShowPerHideAndNeverRisesAboveZero) {
  pc::MouseDriver driver;
  Call(driver, Fn::kReset);
  Call(driver, Fn::kShowPointer);
  Call(driver, Fn::kShowPointer);
  EXPECT_EQ(driver.HideCounter(), 0);
  EXPECT_TRUE(driver.PointerVisible());
  Call(driver, Fn::kHidePointer);
  Call(driver, Fn::kHidePointer);
  Call(driver, Fn::kShowPointer);
  EXPECT_EQ(driver.HideCounter(), -1);
  EXPECT_FALSE(driver.PointerVisible());
}

TEST(MouseDriver, RangesSwapReversedBoundsAndClampThePosition) {
  struct Case {
    const char* name;
    std::vector<MouseRegisters> calls;
    int x, y, minX, maxX, minY, maxY;
  };
  // The third and fourth numbers of a call are cx and dx. Function 4 sets the position, 7 and 8
  // the x and y ranges. In the reversed x row, 633 and 0 become 0 to 633, and the position 700
  // then clamps to 633.
  const Case cases[] = {
      {"set position inside", {{4, 0, 10, 20, 0}}, 10, 20, 0, 639, 0, 479},
      {"set position clamps", {{4, 0, -5, 900, 0}}, 0, 479, 0, 639, 0, 479},
      {"x range moves pointer in", {{7, 0, 400, 500, 0}}, 400, 240, 400, 500, 0, 479},
      {"reversed x range", {{7, 0, 633, 0, 0}, {4, 0, 700, 0, 0}}, 633, 0, 0, 633, 0, 479},
      {"reversed y range", {{8, 0, 470, 300, 0}}, 320, 300, 0, 639, 300, 470},
      {"unknown function", {{5, 0, 1, 1, 0}, {99, 0, 1, 1, 0}}, 320, 240, 0, 639, 0, 479},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pc::MouseDriver driver;
    Call(driver, Fn::kReset);
    // Copied by value, because Interrupt needs registers it may change and the table is const.
    for (auto registers : c.calls) driver.Interrupt(registers);
    EXPECT_EQ(driver.X(), c.x);
    EXPECT_EQ(driver.Y(), c.y);
    EXPECT_EQ(driver.MinX(), c.minX);
    EXPECT_EQ(driver.MaxX(), c.maxX);
    EXPECT_EQ(driver.MinY(), c.minY);
    EXPECT_EQ(driver.MaxY(), c.maxY);
    driver.MoveTo(10'000, 10'000);  // the hardware stays inside too
    EXPECT_EQ(driver.X(), c.maxX);
    EXPECT_EQ(driver.Y(), c.maxY);
  }
}

TEST(MouseDriver, WithoutADriverRegistersStayAsTheyWere) {
  pc::MouseDriver driver;
  driver.SetInstalled(false);
  for (std::int16_t function : {0, 1, 2, 3, 4, 7, 8}) {
    MouseRegisters registers{function, 11, 22, 33, 44};
    driver.Interrupt(registers);
    EXPECT_EQ(registers.ax, function);
    EXPECT_EQ(registers.bx, 11);
    EXPECT_EQ(registers.cx, 22);
    EXPECT_EQ(registers.dx, 33);
  }
  // No reset took effect, so these are the values a new driver starts with; function 4 would have
  // moved x to 22.
  EXPECT_EQ(driver.HideCounter(), -1);
  EXPECT_EQ(driver.X(), 320);
}

class MouseServices : public ::testing::Test {
 protected:
  // cursorShown outlives the fixture, so each test must start it at 0.
  MouseServices() { cursorShown = 0; }

  pc::MouseDriver& Driver() { return pc_.machine.Mouse(); }

  // Driver functions that were called, in order.
  std::vector<int> Calls() const {
    std::vector<int> functions;
    for (const auto& event : pc_.host.events) {
      if (event["ev"] == "mouse") functions.push_back(event["fn"]);
    }
    return functions;
  }

  testing::NullMachine pc_;
};

TEST_F(MouseServices, ShowAndHideAlternateDriverCalls) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> operations;
    std::vector<int> calls;
    bool visible;
    std::int16_t shown;
  };
  std::int16_t status = 0;
  std::int16_t buttons = 0;
  const auto reset = [&] { MouseReset(status, buttons); };
  // A show calls function 1 only if the pointer is not shown yet, and a hide calls 2 only after a
  // show. The flag is -1 while shown and 0 while hidden. Reset forgets the show, so the last row
  // calls 1 twice.
  const Case cases[] = {
      {"two shows, one call", {reset, MouseShow, MouseShow}, {0, 1}, true, -1},
      {"then one hide hides", {reset, MouseShow, MouseShow, MouseHide}, {0, 1, 2}, false, 0},
      {"hide after reset, no call", {reset, MouseHide}, {0}, false, 0},
      {"reset forgets a show", {reset, MouseShow, reset, MouseShow}, {0, 1, 0, 1}, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one machine, so the recorded calls and the flag are cleared here; the
    // driver's hide counter is set back by the reset that opens each row.
    pc_.host.events.clear();
    cursorShown = 0;
    for (const auto& operation : c.operations) operation();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Driver().PointerVisible(), c.visible);
    EXPECT_EQ(cursorShown, c.shown);
  }
  EXPECT_EQ(status, -1);
  EXPECT_EQ(buttons, 2);
}

TEST_F(MouseServices, StatusReportsEachButtonAsALevel) {
  struct Case {
    int bits;
    std::int16_t left, middle, right;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {pc::kLeftButton | pc::kMiddleButton, -1, -1, 0},
      {pc::kRightButton, 0, 0, -1},
      {pc::kLeftButton | pc::kRightButton | pc::kMiddleButton, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    // Released buttons are set too, because the driver keeps its button state from one row to the
    // next.
    for (auto button : {pc::kLeftButton, pc::kRightButton, pc::kMiddleButton}) {
      Driver().SetButton(button, (c.bits & button) != 0);
    }
    std::int16_t left = 5, middle = 5, right = 5, x = 0, y = 0;
    MouseStatus(left, middle, right, x, y);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(middle, c.middle);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
  }
}

TEST_F(MouseServices, ReentryRangesHoldThePointerAt633And470) {
  std::int16_t x = 320, y = 360;
  MouseSetPosition(x, y);
  MouseSetXRange(0, 633);
  MouseSetYRange(0, 470);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 360);
  Driver().MoveTo(639, 479);
  std::int16_t left, middle, right;
  MouseStatus(left, middle, right, x, y);
  EXPECT_EQ(x, 633);
  EXPECT_EQ(y, 470);
  std::int16_t farX = 700, farY = 500;
  MouseSetPosition(farX, farY);
  EXPECT_EQ(Driver().X(), 633);
  EXPECT_EQ(Driver().Y(), 470);
  // MoveTo, between 8 and 3, leaves no event, since it is not a driver function.
  EXPECT_EQ(Calls(), (std::vector<int>{4, 7, 8, 3, 4}));
}

// With no driver, reset gives status 0 and leaves the button count at 7. The status call clears
// all three levels, even that of the held left button, but leaves x and y.
TEST_F(MouseServices, WithoutADriverNothingChangesButShowStillSetsTheFlag) {
  Driver().SetInstalled(false);
  Driver().SetButton(pc::kLeftButton, true);
  std::int16_t status = 9, buttons = 7;
  MouseReset(status, buttons);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(buttons, 7);
  std::int16_t left = -1, middle = -1, right = -1, x = 12, y = 34;
  MouseStatus(left, middle, right, x, y);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(middle, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  MouseShow();
  EXPECT_EQ(cursorShown, -1);
  EXPECT_FALSE(Driver().PointerVisible());
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace tivro
