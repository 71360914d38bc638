// The mouse services: one gateway to the mouse driver and the seven
// operations the screen, the event loop and the field editor use. Positions
// are pixels of the 640x480 screen; truth values are -1 and 0.
#pragma once

#include <cstdint>

namespace tivro {

// Program-wide mouse state.
extern std::int16_t mousePresent;  // -1 once a reset found a driver
extern std::int16_t mouseButtons;  // button count that reset reported
extern std::int16_t mouseX;        // last known pointer position
extern std::int16_t mouseY;
extern std::int16_t leftButton;  // levels of the last poll, -1 = held down
extern std::int16_t rightButton;
extern std::int16_t middleButton;
extern std::int16_t cursorShown;  // -1 while MouseShow has shown the pointer

// Loads AX..ES, calls the driver, and stores AX, BX, CX, DX back. Without a
// driver nothing changes.
void MouseCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx,
               std::int16_t& es);

void MouseReset(std::int16_t& status, std::int16_t& buttons);
void MouseShow();
void MouseHide();
void MouseStatus(std::int16_t& left, std::int16_t& middle, std::int16_t& right, std::int16_t& x,
                 std::int16_t& y);
void MouseSetPosition(std::int16_t& x, std::int16_t& y);
void MouseSetXRange(std::int16_t minimum, std::int16_t maximum);
void MouseSetYRange(std::int16_t minimum, std::int16_t maximum);

}  // namespace tivro
