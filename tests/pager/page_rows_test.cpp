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

}  // namespace
}  // namespace tivro::pager
