// The graphics screen in terminal cells: the texts of the setup screen as
// real characters, every other cell as a symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "frame/front_end_checks.h"
#include "hosts/terminal/cell_renderer.h"
#include "hosts/terminal/glyph_matcher.h"
#include "os/png_image.h"
#include "screen/setup_screen.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"

namespace tivro::terminal {
namespace {

pc::ScreenImage GoldenScreen(const std::string& name) {
  const os::PngImage png = os::ReadPng(testing::ExpectedScreen(name));
  pc::ScreenImage image{png.width, png.height, png.indices, {}};
  for (std::size_t k = 0; k < image.palette.size() && k < png.palette.size(); ++k) {
    image.palette[k] = png.palette[k];
  }
  return image;
}

struct PlacedText {
  int column;  // 1-based, as DrawText takes them
  int row;
  std::string cp437;
};

// Every text the setup screen draws after a start from the sample data file,
// where it draws it (column and row from 1).
const PlacedText kStartScreenTexts[] = {
    {5, 5, "F2   1. Pfadang. f\x81r das Kopieren "},
    {43, 5, "A:\\"},
    {5, 7, "F3   2. Pfadang. f\x81r das Kopieren "},
    {43, 7, "B:\\"},
    {5, 9, "F4   Pfad f\x81r Arbeitsverzeichnis  "},
    {43, 9, "C:\\"},
    {5, 11, "F5   Name des Virenscanners       "},
    {43, 11, "SCAN"},
    {5, 13, "F6   Optionen f\x81r den Virenscanner"},
    {43, 13, "/SUB /A"},
    {5, 15, "F7   Externes Backupprogramm"},
    {5, 17, "F8   Setup-Name f\x81r MSBACKUP   "},
    {43, 17, "TIVRO-CF.SET"},
    {5, 19, "F9   Vor jedem Packen l\x94schen  "},
    {5, 21, "F10  Nach dem Kopieren/Backup  "},
    {43, 21, "Quelldatei nicht l\x94schen"},
    {5, 23, "T    Name des Textvorspanns "},
    {5, 25, "B    Archivieren mit Pfadstruktur"},
    {43, 25, "C    Packen ohne Codewort"},
    {55, 28, "S=Speichern"},
    {32, 28, "Standardwerte"},
    {7, 28, "ESC= Hauptmen\x81"},
};

TEST(TerminalCells, EveryTextOfTheStartScreenIsItsCharacters) {
  testing::FrontEndRun run;
  ASSERT_EQ(run.Run(""), 0);
  const pc::ScreenImage golden = GoldenScreen("after_start");
  ASSERT_TRUE(testing::MatchesGoldenImage(run.Screen(), testing::ExpectedScreen("after_start"),
                                          testing::kOwnedElsewhere));
  CellRenderer renderer;
  const CellGrid& grid = renderer.Graphics(golden);
  ASSERT_EQ(grid.columns, 80);
  ASSERT_EQ(grid.rows, 30);
  for (const auto& text : kStartScreenTexts) {
    for (std::size_t k = 0; k < text.cp437.size(); ++k) {
      const auto byte = static_cast<std::uint8_t>(text.cp437[k]);
      const TerminalCell& cell = grid.At(text.column - 1 + static_cast<int>(k), text.row - 1);
      EXPECT_EQ(cell.symbol, Cp437GlyphCodepoint(byte))
          << "'" << Cp437ToUtf8(text.cp437) << "' character " << k;
      if (byte != ' ') {
        EXPECT_NE(cell.ink, cell.paper) << Cp437ToUtf8(text.cp437);
      }
    }
  }
  // The hot key of "Standardwerte" keeps its line as an underline.
  EXPECT_TRUE(grid.At(32 - 1 + 8, 28 - 1).underlined);
  EXPECT_FALSE(grid.At(32 - 1 + 7, 28 - 1).underlined);
  // The face of the empty value field of row F7: one colour, no symbol.
  const int faceColumn = 49;
  const int faceRow = FormTextRow(6) - 1;
  const std::uint8_t faceColour = golden.indices[faceRow * 16 * 640 + faceColumn * 8];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(golden.indices[(faceRow * 16 + y) * 640 + faceColumn * 8 + x], faceColour);
    }
  }
  const TerminalCell& face = grid.At(faceColumn, faceRow);
  EXPECT_EQ(face.symbol, U' ');
  EXPECT_EQ(face.ink, face.paper);
  EXPECT_EQ(face.paper, golden.palette[faceColour]);
}

// A 16-colour screen with one cell drawn on; the cell is at text column 11, row 3.
class OneCell : public ::testing::Test {
 protected:
  static constexpr int kColumn = 10;  // zero-based
  static constexpr int kRow = 2;
  OneCell() { video.SetMode(pc::VideoMode::kGraphics); }

  void Fill(int colour) { video.FillBox(80, 32, 87, 47, colour); }
  void Glyph(char character, int colour) {
    pc::WriteStringCall call;
    call.bl = static_cast<std::uint8_t>(colour | 0x80);  // exclusive-or
    call.cx = 1;
    call.dh = kRow;
    call.dl = kColumn;
    const std::string text(1, character);
    call.text = text;
    video.WriteString(call);
  }
  std::optional<GlyphMatch> Match() const {
    return GlyphMatcher().Match(video.Framebuffer().data() + 32 * pc::Vga::kWidth + 80,
                                pc::Vga::kWidth);
  }

  pc::Vga video;
};

TEST_F(OneCell, GlyphRecognition) {
  struct Case {
    const char* what;
    int background;
    char character;
    int colour;
    std::vector<std::array<int, 5>> lines;  // x1, y1, x2, y2, colour
    std::optional<GlyphMatch> expected;
  };
  const std::vector<Case> cases = {
      {"exclusive-or over light grey", 7, 'A', 7, {}, GlyphMatch{'A', 0, 7, false}},
      {"exclusive-or over blue", 1, 'g', 14, {}, GlyphMatch{'g', 15, 1, false}},
      {"empty cell", 3, ' ', 0, {}, GlyphMatch{' ', 3, 3, false}},
      {"full block", 0, '\xdb', 12, {}, GlyphMatch{' ', 12, 12, false}},
      {"a line through the glyph", 7, 'A', 7, {{83, 32, 83, 47, 0}}, std::nullopt},
      {"a line in a third colour", 7, 'A', 7, {{80, 40, 87, 40, 4}}, std::nullopt},
      {"underlined in the ink", 7, 'w', 7, {{80, 47, 87, 47, 0}}, GlyphMatch{'w', 0, 7, true}},
  };
  for (const auto& c : cases) {
    Fill(c.background);
    if (c.character != ' ') Glyph(c.character, c.colour);
    for (const auto& line : c.lines) video.Line(line[0], line[1], line[2], line[3], line[4]);
    const auto match = Match();
    ASSERT_EQ(match.has_value(), c.expected.has_value()) << c.what;
    if (!match) continue;
    EXPECT_EQ(match->character, c.expected->character) << c.what;
    EXPECT_EQ(match->ink, c.expected->ink) << c.what;
    EXPECT_EQ(match->paper, c.expected->paper) << c.what;
    EXPECT_EQ(match->underlined, c.expected->underlined) << c.what;
  }
}

// A cell that is no glyph (half of it dark grey, half white, one pixel of a
// third colour) comes out as the half block it nearly is, in its colours.
TEST_F(OneCell, OtherCellsAreSymbols) {
  Fill(15);
  video.FillBox(80, 32, 83, 47, 8);
  video.SetPixel(86, 40, 7);
  ASSERT_FALSE(Match());
  CellRenderer renderer;
  const pc::ScreenImage image = video.Render();
  const TerminalCell cell = renderer.GraphicsCell(image, kColumn, kRow);
  const bool leftInk = cell.symbol == U'\u258C';
  ASSERT_TRUE(leftInk || cell.symbol == U'\u2590')
      << std::hex << static_cast<std::uint32_t>(cell.symbol);
  EXPECT_EQ(leftInk ? cell.ink : cell.paper, image.palette[8]);
}

}  // namespace
}  // namespace tivro::terminal

namespace tivro::terminal {
namespace {

// A frame that differs from the one before in one edge of one cell only
// (its first or last pixel column, its first or last row): the cell is
// worked out again.
TEST(TerminalCells, AChangeAtACellsEdgeIsSeen) {
  const pc::ScreenImage start = GoldenScreen("after_start");
  constexpr int kColumn = 40;
  constexpr int kRow = 15;
  struct Edge {
    int x0, y0, x1, y1;  // the changed pixels of the cell, ends included
  };
  for (const Edge& edge :
       {Edge{0, 0, 0, 15}, Edge{7, 0, 7, 15}, Edge{0, 0, 7, 0}, Edge{0, 15, 7, 15}}) {
    CellRenderer renderer;
    const TerminalCell before = renderer.Graphics(start).At(kColumn, kRow);
    pc::ScreenImage changed = start;
    for (int y = edge.y0; y <= edge.y1; ++y) {
      for (int x = edge.x0; x <= edge.x1; ++x) {
        changed.indices[(kRow * 16 + y) * changed.width + kColumn * 8 + x] = 15;
      }
    }
    const TerminalCell after = renderer.Graphics(changed).At(kColumn, kRow);
    EXPECT_NE(after, before) << edge.x0 << "," << edge.y0;
    EXPECT_EQ(after, CellRenderer().GraphicsCell(changed, kColumn, kRow));
  }
}

}  // namespace
}  // namespace tivro::terminal
