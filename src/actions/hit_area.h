// The rectangles the event loop and the help areas test the pointer against.
// All bounds are exclusive: a pointer on a bound does not hit.
#pragma once

#include "kit/mouse.h"
#include "screen/setup_screen.h"

namespace tivro {

struct HitArea {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Row k of the form, by default across label and value field.
constexpr HitArea RowArea(int formRow, int x1 = 24, int x2 = 617) {
  return {x1, x2, FormHitTop(formRow), FormHitBottom(formRow)};
}

// Whether the last polled pointer position lies strictly inside.
inline bool PointerInside(const HitArea& area) {
  return area.x1 < mouseX && mouseX < area.x2 && area.y1 < mouseY && mouseY < area.y2;
}

}  // namespace tivro
