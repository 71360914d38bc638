// A full-screen pager for one page of text on the terminal, written with
// ncurses: a title line, the text, its long lines wrapped at the screen's
// width, and a status line that names the keys, says that lines wrap and
// how far down the text the screen shows. The arrows, PgUp/PgDn, Home/End
// and the mouse wheel (where the terminal reports it) scroll by screen rows;
// ESC, Enter or q leave; Alt with a key does nothing. The text goes in the
// locale's character set: outside UTF-8 German letters the set lacks are
// spelled out (ae, oe, ue, ss) and lines and arrows come from the
// terminal's line-drawing set.
#pragma once

#include <string>
#include <vector>

namespace tivro::pager {

// Whom the screen is for. A screen reader speaks each line that changed
// whole: for it the position stands alone on the last line, in words, with
// the cursor on it, and the status line above never changes, so that a
// scroll is heard as the rows that came in and the position.
struct PagerLook {
  bool forReader = false;
  bool colours = true;  // else the bars in reverse video (NO_COLOR)
};

struct PagerPage {
  std::string title;               // UTF-8
  std::vector<std::string> lines;  // UTF-8, each character one column wide
};

// Shows the page until the user leaves it; the terminal is as before
// afterwards. False, with nothing shown, on a terminal curses does not know.
bool ShowPage(const PagerPage& page, const PagerLook& look);
// Shows a message on the cleared screen until any key is pressed; false as above.
bool ShowMessageUntilKey(const std::string& utf8, const PagerLook& look);

}  // namespace tivro::pager
