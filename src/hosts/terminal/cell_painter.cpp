#include "hosts/terminal/cell_painter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "base/cp437.h"

namespace tivro::terminal {
namespace {

// The 16 colours as the terminal's standard palette holds them, in SGR order
// (red before green before blue), in their VGA shades.
constexpr std::array<CellColour, 16> kSixteen = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// The levels of the 6x6x6 colour cube of 256-colour terminals.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(const CellColour& a, int r, int g, int b) {
  const int dr = a[0] - r;
  const int dg = a[1] - g;
  const int db = a[2] - b;
  return dr * dr + dg * dg + db * db;
}

int NearestSixteen(const CellColour& colour) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int k = 0; k < 16; ++k) {
    const auto& c = kSixteen[k];
    const int distance = Distance(colour, c[0], c[1], c[2]);
    if (distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

int NearestLevel(int value) {
  int best = 0;
  for (int k = 1; k < 6; ++k) {
    if (std::abs(kCubeLevels[k] - value) < std::abs(kCubeLevels[best] - value)) best = k;
  }
  return best;
}

// The cube's colour or the grey ramp's, whichever is nearer; the first 16
// entries are left alone, as every terminal has its own shades for them.
int Nearest256(const CellColour& colour) {
  const int r = NearestLevel(colour[0]);
  const int g = NearestLevel(colour[1]);
  const int b = NearestLevel(colour[2]);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cubeDistance = Distance(colour, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  const int average = (colour[0] + colour[1] + colour[2]) / 3;
  const int step = std::clamp((average - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * step;
  return Distance(colour, grey, grey, grey) < cubeDistance ? 232 + step : cube;
}

// Characters outside the Basic Multilingual Plane (the sextants) are one cell
// wide on most terminals, but not on all: the next cell is placed anew.
bool WidthUncertain(char32_t symbol) {
  return symbol > 0xFFFF;
}

}  // namespace

std::string CellPainter::Update(const CellGrid& grid) {
  const bool all = !shown_ || shown_->columns != grid.columns || shown_->rows != grid.rows;
  // All cells go: what lies beyond them (the graphics screen's last rows
  // under the text mode's 25) is cleared first.
  std::string out = all ? "\x1b[0m\x1b[2J" + charset_.EnableLines() : "";
  pen_.reset();
  for (int row = 0; row < grid.rows; ++row) {
    bool placed = false;  // whether the cursor stands at the cell
    for (int column = 0; column < grid.columns; ++column) {
      const TerminalCell& cell = grid.At(column, row);
      if (!all && shown_->At(column, row) == cell) {
        placed = false;
        continue;
      }
      if (!placed) out += fmt::format("\x1b[{};{}H", row + 1, column + 1);
      AppendPen(out, cell);
      charset_.Append(out, cell.symbol, inLines_);
      placed = !WidthUncertain(cell.symbol);
    }
  }
  charset_.LeaveLines(out, inLines_);
  if (!out.empty()) out += "\x1b[0m";
  shown_ = grid;
  return out;
}

void CellPainter::AppendPen(std::string& out, const TerminalCell& cell) {
  if (!pen_ || pen_->underlined != cell.underlined) out += cell.underlined ? "\x1b[4m" : "\x1b[24m";
  if (!pen_ || pen_->ink != cell.ink) AppendColour(out, cell.ink, true);
  if (!pen_ || pen_->paper != cell.paper) AppendColour(out, cell.paper, false);
  pen_ = cell;
}

void CellPainter::AppendColour(std::string& out, const CellColour& colour, bool ink) const {
  switch (depth_) {
    case ColourDepth::kTrueColour:
      out += fmt::format("\x1b[{};2;{};{};{}m", ink ? 38 : 48, colour[0], colour[1], colour[2]);
      break;
    case ColourDepth::k256:
      out += fmt::format("\x1b[{};5;{}m", ink ? 38 : 48, Nearest256(colour));
      break;
    case ColourDepth::k16: {
      const int k = NearestSixteen(colour);
      out += fmt::format("\x1b[{}m", (ink ? 30 : 40) + (k & 7) + (k >= 8 ? 60 : 0));
      break;
    }
    case ColourDepth::k8: {
      if (ink) {
        const int k = NearestSixteen(colour);
        out += fmt::format("\x1b[{}m", 30 + (k & 7) + (k >= 8 ? 60 : 0));
      } else {
        // A bright background as its dark shade, as a VGA text screen with blinking shows it.
        out += fmt::format("\x1b[{}m", 40 + (NearestSixteen(colour) & 7));
      }
      break;
    }
    case ColourDepth::kNone:
      break;
  }
}

}  // namespace tivro::terminal
