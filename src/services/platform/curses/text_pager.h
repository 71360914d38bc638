// A full-screen pager for one page of text on the terminal, written with
// ncurses: a title line, the text, and a status line that names the keys.
// The arrows, PgUp/PgDn, Home/End and the mouse wheel (where the terminal
// reports it) scroll; ESC, Enter or q leave.
#pragma once

#include <string>
#include <vector>

namespace tivro::pc {

struct PagerPage {
  std::string title;               // UTF-8
  std::vector<std::string> lines;  // UTF-8
};

// Shows the page until the user leaves it; the terminal is as before
// afterwards. False, with nothing shown, on a terminal curses does not know.
bool ShowPage(const PagerPage& page);
// Shows a message on the cleared screen until any key is pressed; false as above.
bool ShowMessageUntilKey(const std::string& utf8);

}  // namespace tivro::pc
