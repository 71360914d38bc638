// Where the terminal's mouse reports point on the screen, and that a click
// at a cell's centre reaches every row and button of the setup screen.
#include "hosts/terminal/terminal_pointer.h"

#include <gtest/gtest.h>

#include <set>

#include "actions/action_test_support.h"
#include "actions/actions.h"
#include "actions/event_loop.h"
#include "kit/mouse.h"
#include "settings/program_state.h"

namespace tivro::terminal {
namespace {

MouseReport Press(int column, int line) {
  return {MouseReport::Kind::kPress, 1, column, line};
}

TEST(TerminalPointer, ReportsToScreenPixels) {
  struct Case {
    const char* what;
    PointerGeometry geometry;
    MouseReport report;
    pc::PixelPoint expected;
  };
  const PointerGeometry cells;  // 8x16 cells: one a text cell
  const PointerGeometry largeCells{10, 20, 800, 600, false, {}};
  const PointerGeometry cellsInPixels{10, 20, 800, 600, true, {}};
  const PointerGeometry doubled{9, 18, 1280, 960, true, {}};
  const PointerGeometry doubledCells{9, 18, 1280, 960, false, {}};
  // Rows 1, 3 and 4 folded away: the terminal's third row shows row 5.
  const PointerGeometry folded{8, 16, 640, 480, false, {0, 2, 5}};
  const PointerGeometry foldedPixels{10, 20, 800, 600, true, {0, 2, 5}};
  const std::vector<Case> cases = {
      {"first cell's centre", cells, Press(1, 1), {4, 8}},
      {"last cell's centre", cells, Press(80, 30), {636, 472}},
      {"centres of larger cells", largeCells, Press(7, 11), {52, 168}},
      {"first pixel", cellsInPixels, Press(1, 1), {0, 0}},
      {"pixels of larger cells", cellsInPixels, Press(401, 301), {320, 240}},
      {"last pixel", cellsInPixels, Press(800, 600), {639, 479}},
      {"an image at twice the size", doubled, Press(641, 481), {320, 240}},
      {"past the image", doubled, Press(1500, 1000), {639, 479}},
      {"a cell of the image", doubledCells, Press(2, 2), {6, 13}},
      {"a row shown below folded ones", folded, Press(1, 3), {4, 88}},
      {"a pixel below folded rows", foldedPixels, Press(1, 46), {0, 84}},
      {"below the last shown row", folded, Press(1, 9), {4, 88}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenPointFor(c.report, c.geometry), c.expected) << c.what;
  }
}

class HitAreasAtCellCentres : public ::testing::Test {
 protected:
  HitAreasAtCellCentres() { testing::ToggleableState(); }
  ~HitAreasAtCellCentres() override { leftButton = rightButton = middleButton = 0; }

  // Presses at the centre of every cell of the 80x30 grid.
  template <typename Look>
  static void AtEveryCentre(bool left, Look look) {
    program.keyText.clear();
    program.keyCode = 0;
    program.extKeyCode = 0;
    leftButton = left ? -1 : 0;
    rightButton = left ? 0 : -1;
    middleButton = 0;
    for (int line = 1; line <= 30; ++line) {
      for (int column = 1; column <= 80; ++column) {
        const pc::PixelPoint point = ScreenPointFor(Press(column, line), PointerGeometry{});
        mouseX = static_cast<std::int16_t>(point.x);
        mouseY = static_cast<std::int16_t>(point.y);
        look();
      }
    }
  }
};

// Every entry of the chain with an area (help, defaults, leave, the ten
// rows, the B and C lines, save) and every context help area.
TEST_F(HitAreasAtCellCentres, EveryAreaHoldsACentre) {
  std::set<int> entries;
  AtEveryCentre(true, [&] { entries.insert(MatchingChainEntry()); });
  for (int entry = 1; entry <= 16; ++entry) EXPECT_TRUE(entries.count(entry)) << "entry " << entry;

  std::set<int> helpAreas;
  AtEveryCentre(false, [&] { helpAreas.insert(ContextHelpArea()); });
  for (int area = 1; area <= 13; ++area) EXPECT_TRUE(helpAreas.count(area)) << "help area " << area;
}

}  // namespace
}  // namespace tivro::terminal
