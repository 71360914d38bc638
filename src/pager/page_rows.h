// The pager's page as screen rows, apart from the screen: long lines wrap
// at the screen's width, and a mark says how far down the rows shown reach.
#pragma once

#include <string>
#include <vector>

namespace tivro::pager {

// Each UTF-8 line cut into rows of `columns` characters, every character one
// column wide (the glyphs of code page 437 are); an empty line is one row.
std::vector<std::string> PageRows(const std::vector<std::string>& lines, int columns);

// The share as a sign for the eye, or in words for a screen reader, which
// leaves the sign out.
enum class MarkForm { kSign, kWords };

// While more rows follow, the share of the rows down to the last one shown,
// as less counts it ("42%" or "42 Prozent"); "Ende" once the last row shows.
std::string PositionMark(int top, int shownRows, int rows, MarkForm form = MarkForm::kSign);

}  // namespace tivro::pager
