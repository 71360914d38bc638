// Where the user is on the setup screen: the machine is told, so that a
// terminal showing the screen as text keeps its cursor there and a screen
// reader follows it.
#pragma once

#include "screen/setup_layout.h"

namespace tivro {

// The text at (column, row) is where the user is now, 1-based as DrawText takes them.
void FocusOn(int column, int row);
inline void FocusOn(const TextPlace& place) {
  FocusOn(place.column, place.row);
}
// The form's place again (the row last opened or pointed at; row F2 at first).
void FocusOnForm();
// The row or button under the pointer, if any, becomes the form's place.
void FocusUnderPointer(int x, int y);

}  // namespace tivro
