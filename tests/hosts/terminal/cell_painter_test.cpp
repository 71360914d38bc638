// The bytes that bring the terminal's cells up to date.
#include "hosts/terminal/cell_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivro::terminal {
namespace {

constexpr CellColour kLightGrey{0xAA, 0xAA, 0xAA};
constexpr CellColour kBlue{0x00, 0x00, 0xAA};
constexpr CellColour kDarkGrey{0x55, 0x55, 0x55};
constexpr CellColour kWhite{0xFF, 0xFF, 0xFF};

CellGrid Grid(int columns, int rows, TerminalCell cell) {
  return {columns, rows, std::vector<TerminalCell>(columns * rows, cell)};
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CellPainter, OnlyChangedCellsAreSent) {
  CellPainter painter(ColourDepth::kTrueColour);
  CellGrid grid = Grid(4, 3, {U'x', kLightGrey, kBlue, false});
  const std::string first = painter.Update(grid);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);  // a first drawing clears first
  EXPECT_EQ(Count(first, "x"), 12u);
  EXPECT_EQ(Count(first, "\x1b[38;2;"), 1u);  // the colours once, as they stay the same
  EXPECT_EQ(painter.Update(grid), "");

  grid.At(2, 1).symbol = U'ü';
  const std::string change = painter.Update(grid);
  EXPECT_EQ(Count(change, "H"), 1u) << change;
  EXPECT_NE(change.find("\x1b[2;3H"), std::string::npos) << change;
  EXPECT_NE(change.find("ü"), std::string::npos);
  EXPECT_EQ(Count(change, "x"), 0u);

  painter.Forget();
  EXPECT_EQ(Count(painter.Update(grid), "x"), 11u);
}

// A sextant may take two cells where the font lacks it: the cell after one
// is placed anew, the cell after a letter is not.
TEST(CellPainter, TheCellAfterASextantIsPlacedAgain) {
  CellPainter painter(ColourDepth::kTrueColour);
  CellGrid grid = Grid(4, 1, {U' ', kLightGrey, kBlue, false});
  painter.Update(grid);
  grid.At(0, 0).symbol = U'\U0001FB00';
  grid.At(1, 0).symbol = U'A';
  grid.At(2, 0).symbol = U'B';
  const std::string out = painter.Update(grid);
  EXPECT_NE(out.find("\U0001FB00\x1b[1;2HA"), std::string::npos) << testing::PrintToString(out);
  EXPECT_NE(out.find("AB"), std::string::npos) << testing::PrintToString(out);
}

TEST(CellPainter, ColoursAsTheTerminalHasThem) {
  struct Case {
    ColourDepth depth;
    CellColour ink, paper;
    std::string colours;
  };
  const std::vector<Case> cases = {
      {ColourDepth::kTrueColour, kLightGrey, kBlue, "\x1b[38;2;170;170;170m\x1b[48;2;0;0;170m"},
      {ColourDepth::k256, kLightGrey, kBlue, "\x1b[38;5;248m\x1b[48;5;19m"},
      {ColourDepth::k16, kLightGrey, kBlue, "\x1b[37m\x1b[44m"},
      {ColourDepth::k16, kDarkGrey, kLightGrey, "\x1b[90m\x1b[47m"},
      {ColourDepth::k16, kBlue, kWhite, "\x1b[34m\x1b[107m"},
      // No bright backgrounds where the terminal has none (the Linux console).
      {ColourDepth::k8, kBlue, kWhite, "\x1b[34m\x1b[47m"},
      {ColourDepth::k8, kWhite, kDarkGrey, "\x1b[97m\x1b[40m"},
  };
  for (const auto& c : cases) {
    CellPainter painter(c.depth);
    const std::string out = painter.Update(Grid(1, 1, {U'A', c.ink, c.paper, false}));
    EXPECT_NE(out.find(c.colours + "A"), std::string::npos) << testing::PrintToString(out);
  }
}

}  // namespace
}  // namespace tivro::terminal
