#include "pager/text_pager.h"

#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "base/charset_fallback.h"
#include "base/cp437.h"
#include "pager/page_rows.h"
#include "pager/pager_keys.h"

namespace tivro::pager {
namespace {

constexpr std::string_view kStatus =
    " \u2191 \u2193 Bild\u2191 Bild\u2193 Pos1 Ende: bl\u00e4ttern   Esc, Eingabe, q: zur\u00fcck";
constexpr std::string_view kAnyKey = "Weiter mit einer beliebigen Taste ...";

// ESC alone leaves at once instead of after a second's wait for more.
constexpr int kEscapeDelayMs = 25;

enum Pair : short { kTitlePair = 1, kStatusPair = 2 };

// The terminal shows the locale's character set, as the setup screen takes it.
void UseTheLocale() {
  std::setlocale(LC_ALL, "");
}

bool Utf8Locale() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

bool InTheLocale(char32_t character) {
  std::mbstate_t state{};
  std::array<char, MB_LEN_MAX> bytes{};
  return std::wcrtomb(bytes.data(), static_cast<wchar_t>(character), &state) !=
         static_cast<std::size_t>(-1);
}

// The help text is UTF-8: outside UTF-8 each German letter the locale's set
// lacks is spelled out before the lines are wrapped, as it takes more room.
std::string SpelledForTheLocale(std::string_view utf8) {
  if (Utf8Locale()) return std::string(utf8);
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    const auto character = DecodeUtf8(utf8, at);
    if (!character) {
      ++at;
      continue;
    }
    const std::string_view spelled = GermanSpelling(*character);
    if (!spelled.empty() && !InTheLocale(*character)) {
      out += spelled;
    } else {
      out.append(utf8.substr(start, at - start));
    }
  }
  return out;
}

// Text at the cursor in the locale's set: a character the set lacks as a
// line or sign of the terminal's line-drawing set, which curses knows, else
// as an ASCII sign. Each character takes one column.
void AddText(std::string_view utf8) {
  if (Utf8Locale()) {
    addnstr(utf8.data(), static_cast<int>(utf8.size()));
    return;
  }
  for (std::size_t at = 0; at < utf8.size();) {
    const auto character = DecodeUtf8(utf8, at);
    if (!character) {
      ++at;
      addch('?');
    } else if (*character < 0x80) {
      addch(static_cast<chtype>(*character));
    } else if (InTheLocale(*character)) {
      const wchar_t wide = static_cast<wchar_t>(*character);
      addnwstr(&wide, 1);
    } else if (const char line = Vt100Line(*character)) {
      addch(NCURSES_ACS(line));
    } else {
      addch(static_cast<chtype>(AsciiSign(*character)));
    }
  }
}

// ncurses asks for the mouse in one sequence with its SGR form (1006;1000);
// a terminal that takes only the first mode of such a sequence (libvterm,
// the emulated PC's console among them) is asked for reports once more alone.
void AskForTheMouseAlone(bool on) {
  std::fputs(on ? "\x1b[?1000h" : "\x1b[?1000l", stdout);
  std::fflush(stdout);
}

// The screen is left blank: curses leaves the cursor on the last line, and
// a screen reader would speak what stands there (the status line's arrow).
void EndScreen() {
  erase();
  refresh();
  endwin();
  AskForTheMouseAlone(false);
}

// False when the terminal's type is unknown to curses. A reader's cursor is
// shown: it is where the user is.
bool StartScreen(const PagerLook& look) {
  UseTheLocale();
  if (newterm(nullptr, stdout, stdin) == nullptr) return false;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(look.forReader ? 1 : 0);
  mousemask(BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
  AskForTheMouseAlone(true);
  if (look.colours && has_colors()) {
    start_color();
    init_pair(kTitlePair, COLOR_WHITE, COLOR_BLUE);
    init_pair(kStatusPair, COLOR_BLACK, COLOR_CYAN);
  }
  return true;
}

// A whole line in the pair's colours (in reverse video without them), the
// text from its left end.
void DrawBar(const PagerLook& look, int row, Pair pair, attr_t extra, std::string_view text) {
  const attr_t shown = look.colours && has_colors() ? COLOR_PAIR(pair) | extra : A_REVERSE;
  attron(shown);
  mvhline(row, 0, ' ', COLS);
  move(row, 0);
  AddText(text);
  attroff(shown);
}

// The screen rows the text has: all but the title and the status line, and
// for a reader the position's line.
int TextRows(const PagerLook& look) {
  return std::max(LINES - (look.forReader ? 3 : 2), 1);
}

// Spelled out, the keys take more room (blaettern, zurueck).
std::string StatusLineOf(std::string_view mark) {
  return StatusLine(SpelledForTheLocale(kStatus), mark, COLS);
}

void Draw(const PagerPage& page, const PagerLook& look, const std::vector<std::string>& rows,
          int top) {
  const int textRows = TextRows(look);
  const int count = static_cast<int>(rows.size());
  erase();
  DrawBar(look, 0, kTitlePair, A_BOLD, SpelledForTheLocale(" " + page.title));
  for (int row = 0; row < textRows; ++row) {
    const std::size_t shown = static_cast<std::size_t>(top + row);
    if (shown >= rows.size()) break;
    move(row + 1, 0);
    AddText(rows[shown]);
  }
  if (look.forReader) {
    DrawBar(look, LINES - 2, kStatusPair, 0, StatusLineOf(""));
    // Plain, with the cursor at the line's first column: the reader hears it
    // alone, finds no colour under the cursor to tell of, and never takes the
    // cursor's move there for a typed character (one column to the right).
    const std::string mark = PositionMark(top, textRows, count, MarkForm::kWords);
    mvaddnstr(LINES - 1, 0, mark.data(), static_cast<int>(mark.size()));
    move(LINES - 1, 0);
  } else {
    DrawBar(look, LINES - 1, kStatusPair, 0, StatusLineOf(PositionMark(top, textRows, count)));
  }
  refresh();
}

// A terminal sends Alt with a key as ESC and the key, which ncurses gives
// one after the other: what follows an ESC at once was such a key, and the
// ESC is not the user's.
bool EscapeBeganAKey() {
  nodelay(stdscr, TRUE);
  bool followed = false;
  while (getch() != ERR) followed = true;
  nodelay(stdscr, FALSE);
  return followed;
}

// What a key or a wheel turn asks for; Alt with a key nothing.
PagerAction ActionOf(int key) {
  if (key == 27 && EscapeBeganAKey()) return PagerAction::kNone;
  if (key != KEY_MOUSE) return PagerActionOfKey(key);
  MEVENT event{};
  if (getmouse(&event) != OK) return PagerAction::kNone;
  if ((event.bstate & BUTTON4_PRESSED) != 0) return PagerAction::kWheelUp;
  if ((event.bstate & BUTTON5_PRESSED) != 0) return PagerAction::kWheelDown;
  return PagerAction::kNone;
}

}  // namespace

bool ShowPage(const PagerPage& page, const PagerLook& look) {
  if (!StartScreen(look)) return false;
  std::vector<std::string> lines;
  for (const std::string& line : page.lines) lines.push_back(SpelledForTheLocale(line));
  int top = 0;
  int width = 0;
  std::vector<std::string> rows;
  for (;;) {
    if (width != COLS) rows = PageRows(lines, width = COLS);
    const int textRows = TextRows(look);
    const int count = static_cast<int>(rows.size());
    top = ScrolledTop(PagerAction::kNone, top, count, textRows);
    Draw(page, look, rows, top);
    const PagerAction action = ActionOf(getch());
    if (action == PagerAction::kLeave) break;
    top = ScrolledTop(action, top, count, textRows);
  }
  EndScreen();
  return true;
}

bool ShowMessageUntilKey(const std::string& utf8, const PagerLook& look) {
  if (!StartScreen(look)) return false;
  erase();
  move(LINES / 2 - 1, 0);
  AddText(SpelledForTheLocale(utf8));
  mvaddnstr(LINES / 2 + 1, 0, kAnyKey.data(), static_cast<int>(kAnyKey.size()));
  refresh();
  while (getch() == KEY_RESIZE) {
  }
  EndScreen();
  return true;
}

}  // namespace tivro::pager
