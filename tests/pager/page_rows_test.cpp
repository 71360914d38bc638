#include "pager/page_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivro::pager {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// A row holds as many characters as the screen has columns, whatever their
// length in UTF-8.
TEST(PageRows, WrapCountsCharactersNotBytes) {
  const struct {
    std::string line;
    std::vector<std::string> rows;
  } cases[] = {
      {Repeated("ä", 80), {Repeated("ä", 80)}},
      {Repeated("ä", 81), {Repeated("ä", 80), "ä"}},
      {Repeated("a", 80) + "─", {Repeated("a", 80), "─"}},
      {Repeated("a", 79) + "─", {Repeated("a", 79) + "─"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(PageRows({c.line}, 80), c.rows) << c.line;
}

TEST(PageRows, ThePositionMarkCountsTheRowsDownToTheLastShown) {
  EXPECT_EQ(PositionMark(0, 23, 100), "23%");
  EXPECT_EQ(PositionMark(77, 23, 100), "Ende");
  EXPECT_EQ(PositionMark(0, 23, 23), "Ende");
  EXPECT_EQ(PositionMark(0, 23, 100, MarkForm::kWords), "23 Prozent");
  EXPECT_EQ(PositionMark(77, 23, 100, MarkForm::kWords), "Ende");
}

// The status line at 80 columns: in UTF-8 as it always was; with the
// German letters spelled out the keys' groups close up to keep the words
// apart; narrower, the word on wrapping goes, then the keys are cut after a
// word.
TEST(PageRows, TheStatusLineKeepsItsWordsApart) {
  const std::string keys = " ↑ ↓ Bild↑ Bild↓ Pos1 Ende: blättern   Esc, Eingabe, q: zurück";
  const std::string spelled = " ^ v Bild^ Bildv Pos1 Ende: blaettern   Esc, Eingabe, q: zurueck";
  const struct {
    std::string keys;
    std::string mark;
    int columns;
    std::string line;
  } cases[] = {
      {keys, "Ende", 80, keys + "  umbrochen  Ende "},
      {spelled, "42%", 80,
       " ^ v Bild^ Bildv Pos1 Ende: blaettern  Esc, Eingabe, q: zurueck  umbrochen   42%"},
      {spelled, "Ende", 70,
       " ^ v Bild^ Bildv Pos1 Ende: blaettern  Esc, Eingabe, q: zurueck   Ende"},
      {spelled, "Ende", 30, " ^ v Bild^ Bildv Pos1     Ende"},
      {keys, "Ende", 100, keys + std::string(20, ' ') + "  umbrochen  Ende "},
      // A screen reader's, without the mark.
      {spelled, "", 80, spelled + std::string(6, ' ') + "umbrochen "},
  };
  for (const auto& c : cases) {
    const std::string line = StatusLine(c.keys, c.mark, c.columns);
    EXPECT_EQ(line, c.line) << c.columns;
    EXPECT_EQ(PageRows({line}, c.columns).size(), 1u) << line;
  }
}

}  // namespace
}  // namespace tivro::pager
