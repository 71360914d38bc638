// What the pager's keys do, apart from the screen: the key codes are those
// of ncurses, the scrolling is plain arithmetic.
#pragma once

namespace tivro::pager {

enum class PagerAction {
  kNone,
  kLeave,
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kWheelUp,
  kWheelDown,
};

PagerAction PagerActionOfKey(int key);

// The first line shown after the action, kept so that the text fills the
// rows it can.
int ScrolledTop(PagerAction action, int top, int lines, int rows);

}  // namespace tivro::pager
