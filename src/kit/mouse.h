// The mouse services: one gateway to the mouse driver and the seven
// operations the screen, the event loop and the field editor use. Positions
// are pixels of the 640x480 screen; truth values are -1 and 0.
#pragma once

#include <cstdint>

namespace tivro {

// Program-wide mouse state, one record so that the start resets it at once.
struct MouseState {
  std::int16_t mousePresent = 0;  // -1 once a reset found a driver
  std::int16_t mouseButtons = 0;  // button count that reset reported
  std::int16_t mouseX = 320;      // last known pointer position
  std::int16_t mouseY = 360;
  std::int16_t leftButton = 0;  // levels of the last poll, -1 = held down
  std::int16_t rightButton = 0;
  std::int16_t middleButton = 0;
  std::int16_t cursorShown = 0;  // -1 while MouseShow has shown the pointer
};
extern MouseState mouseState;

// The fields by the names the front end uses for them.
inline std::int16_t& mousePresent = mouseState.mousePresent;
inline std::int16_t& mouseButtons = mouseState.mouseButtons;
inline std::int16_t& mouseX = mouseState.mouseX;
inline std::int16_t& mouseY = mouseState.mouseY;
inline std::int16_t& leftButton = mouseState.leftButton;
inline std::int16_t& rightButton = mouseState.rightButton;
inline std::int16_t& middleButton = mouseState.middleButton;
inline std::int16_t& cursorShown = mouseState.cursorShown;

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
