// Outside UTF-8: lines through the terminal's line-drawing set, German
// letters as German writes without them, every other cell in its place.
#include "hosts/terminal/charset_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"

namespace tivro::terminal {
namespace {

const LineDrawingSet kXtermLines{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
                                 "\x1b(B", ""};

CellGrid Row(const std::u32string& text) {
  CellGrid grid{static_cast<int>(text.size()), 1, {}};
  for (const char32_t symbol : text) grid.cells.push_back(WritingCell(symbol, {1, 1, 1}, {}));
  return grid;
}

std::string Text(const CellGrid& grid) {
  std::string text;
  for (const TerminalCell& cell : grid.cells) AppendUtf8(text, cell.symbol);
  return text;
}

// A locale that is not installed still names its character set.
TEST(TerminalCharset, TheCodesetOfALocaleNotInstalled) {
  const struct {
    const char* locale;
    const char* codeset;
  } cases[] = {
      {"xx_YY.ISO-8859-15", "ISO-8859-15"},
      {"xx_YY.ISO-8859-15@euro", "ISO-8859-15"},
      {"xx_YY.utf8", "UTF-8"},
      {"xx_YY.UTF-8@latin", "UTF-8"},
      {"xx_YY", "ANSI_X3.4-1968"},
      {"C", "ANSI_X3.4-1968"},
  };
  for (const auto& c : cases) EXPECT_EQ(CodesetOfLocale(c.locale), c.codeset) << c.locale;
}

TEST(TerminalCharset, WhatEachSetSends) {
  const struct {
    const char* what;
    TerminalCharset charset;
    std::string sent;  // for "Grüße ─│┌╗▒→"
  } cases[] = {
      {"UTF-8", TerminalCharset("UTF-8", kXtermLines), "Grüße ─│┌╗▒→"},
      {"ASCII with lines", TerminalCharset("ANSI_X3.4-1968", kXtermLines),
       "Gruesse \x1b(0qxlka\x1b(B>"},
      {"ASCII without", TerminalCharset("ANSI_X3.4-1968"), "Gruesse -|++#>"},
      {"Latin-1", TerminalCharset("ISO-8859-1", kXtermLines), "Gr\xFC\xDF\x65 \x1b(0qxlka\x1b(B>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.charset.FromUtf8("Grüße ─│┌╗▒→"), c.sent) << c.what;
  }
  EXPECT_EQ(TerminalCharset("ANSI_X3.4-1968").Spelling(U'Ä'), "Ae");
  EXPECT_EQ(TerminalCharset("ISO-8859-1").Spelling(U'ä'), "");
  EXPECT_EQ(TerminalCharset("ANSI_X3.4-1968").Spelling(U'é'), "");
}

// The letter after it and the rest of its word move into the next gap of two
// blanks; without one the letter stays a single cell.
TEST(CharsetCells, GermanLettersSpelledOutWhereThereIsRoom) {
  const TerminalCharset ascii("ANSI_X3.4-1968");
  const struct {
    std::u32string row;
    std::string spelled;
  } cases[] = {
      {U"für das  A:\\", "fuer das A:\\"}, {U"löschen ", "loeschen"}, {U"Maß Öl   x", "Mass Oel x"},
      {U"Maß Öl  x", "Mass Öl x"},         {U"für x", "für x"},
  };
  for (const auto& c : cases) {
    CellGrid grid = Row(c.row);
    SpellOut(grid, ascii);
    EXPECT_EQ(Text(grid), c.spelled);
  }
}

// A block symbol becomes the line of the edge it draws; where its ink is the
// larger part the colours change places.
TEST(CharsetCells, BlocksBecomeLines) {
  const TerminalCell corner{U'▛', {1, 1, 1}, {2, 2, 2}, false, false};
  const TerminalCell line = AsLine(corner);
  EXPECT_EQ(line.symbol, U'┌');
  EXPECT_EQ(line.ink, corner.paper);
  EXPECT_EQ(line.paper, corner.ink);
  CellGrid grid = Row(U"▀▐▗▖▝▘▚█ A");
  FitToCharset(grid, TerminalCharset("ANSI_X3.4-1968"));
  EXPECT_EQ(Text(grid), "─│┌┐└┘▒  A");
  CellGrid utf8 = Row(U"▀▐▗");
  FitToCharset(utf8, TerminalCharset("UTF-8"));
  EXPECT_EQ(Text(utf8), "▀▐▗");
}

}  // namespace
}  // namespace tivro::terminal
