// The pager's page as screen rows, apart from the screen: long lines wrap
// at the screen's width, a mark says how far down the rows shown reach, and
// the status line holds the keys, that lines wrap, and the mark.
#pragma once

#include <string>
#include <string_view>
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

// The status line, `columns` characters wide: the keys (UTF-8, one column
// a character) from its left end; "umbrochen" and the mark (where one is
// given) at its right, at least two columns apart from them. Where the line
// is too short the keys' groups close up (three spaces apart become two)
// and the last space goes, then the word on wrapping, then the keys are
// cut after a word: the mark stays.
std::string StatusLine(std::string_view keys, std::string_view mark, int columns);

}  // namespace tivro::pager
