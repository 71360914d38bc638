// Where the user is on the setup screen. The front end alone decides it and
// keeps it (program.focus); each change is told to the machine's notes, so
// that a terminal showing the screen as text keeps its cursor there and a
// screen reader follows it.
#pragma once

#include <string_view>

#include "screen/setup_layout.h"

namespace tivro {

// The text at (column, row) is where the user is now, 1-based as DrawText takes them.
void FocusOn(int column, int row);
inline void FocusOn(const TextPlace& place) {
  FocusOn(place.column, place.row);
}
// The form's place again (the row last opened or pointed at; the title band at first).
void FocusOnForm();
// The row or button under the pointer, if any, becomes the form's place.
void FocusUnderPointer(int x, int y);

// Prints a message at the cursor: the user is there until the form's place
// is said again, which the form keeps for then.
void PrintMessage(std::string_view cp437);

}  // namespace tivro
