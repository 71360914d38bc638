// The rectangles the event loop and the help areas test the pointer against.
// All bounds are exclusive: a pointer on a bound does not hit.
#pragma once

#include "kit/mouse.h"
#include "screen/setup_layout.h"

namespace tivro {

// Whether the last polled pointer position lies strictly inside.
inline bool PointerInside(const HitArea& area) {
  return area.x1 < mouseX && mouseX < area.x2 && area.y1 < mouseY && mouseY < area.y2;
}

}  // namespace tivro
