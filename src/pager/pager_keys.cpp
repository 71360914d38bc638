/*
 * Turns key codes into actions, and an action into a new first line. The wheel's actions do not
 * come from PagerActionOfKey, but ScrolledTop takes them like the others: it moves first and
 * clamps at the end, so no step needs bounds of its own.
 */
#include "pager/pager_keys.h"

#include <curses.h>

#include <algorithm>

namespace tivro::pager {
namespace {

constexpr int kWheelLines = 3;

}  // namespace

PagerAction PagerActionOfKey(int key) {
  switch (key) {
    case 27:
    case '\r':
    case '\n':
    case KEY_ENTER:
    case 'q':
    case 'Q':
      return PagerAction::kLeave;
    case KEY_UP:
      return PagerAction::kLineUp;
    case KEY_DOWN:
      return PagerAction::kLineDown;
    case KEY_PPAGE:
      return PagerAction::kPageUp;
    case KEY_NPAGE:
    case ' ':
      return PagerAction::kPageDown;
    case KEY_HOME:
      return PagerAction::kFirst;
    case KEY_END:
      return PagerAction::kLast;
    default:
      return PagerAction::kNone;
  }
}

int ScrolledTop(PagerAction action, int top, int lines, int rows) {
  // With 100 lines on 23 rows this is 77: a page down from 70 gives 93, clamped to 77. A text
  // shorter than the rows stays at 0.
  const int last = std::max(lines - rows, 0);
  switch (action) {
    case PagerAction::kLineUp:
      top -= 1;
      break;
    case PagerAction::kLineDown:
      top += 1;
      break;
    case PagerAction::kPageUp:
      top -= rows;
      break;
    case PagerAction::kPageDown:
      top += rows;
      break;
    case PagerAction::kFirst:
      top = 0;
      break;
    case PagerAction::kLast:
      top = last;
      break;
    case PagerAction::kWheelUp:
      top -= kWheelLines;
      break;
    case PagerAction::kWheelDown:
      top += kWheelLines;
      break;
    // Nothing moves, yet the clamp still runs, which pulls top back into range after the number of
    // lines or rows has changed.
    case PagerAction::kNone:
    case PagerAction::kLeave:
      break;
  }
  return std::clamp(top, 0, last);
}

}  // namespace tivro::pager
