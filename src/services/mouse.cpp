/*
 * Wraps the mouse driver's numbered functions: each operation loads register values and goes
 * through MouseCall. cursorShown mirrors whether the pointer is visible, so MouseReset, MouseShow
 * and MouseHide have to keep it in step with the driver.
 */
#include "services/mouse.h"

#include "services/platform/current_machine.h"

namespace tivro {

std::int16_t mousePresent = 0;
std::int16_t mouseButtons = 0;
std::int16_t mouseX = 320;
std::int16_t mouseY = 360;
std::int16_t leftButton = 0;
std::int16_t rightButton = 0;
std::int16_t middleButton = 0;
std::int16_t cursorShown = 0;

namespace {

constexpr std::int16_t kTrue = -1;

std::int16_t Flag(std::int16_t bits, int bit) {
  return (bits & bit) != 0 ? kTrue : 0;
}

// A call whose registers carry nothing of the caller's: every register but AX
// is a scratch zero unless given.
void CallFunction(std::int16_t function, std::int16_t& cx, std::int16_t& dx) {
  std::int16_t ax = function;
  std::int16_t bx = 0;
  std::int16_t es = 0;
  MouseCall(ax, bx, cx, dx, es);
}

void CallFunction(std::int16_t function) {
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  CallFunction(function, cx, dx);
}

}  // namespace

void MouseCall(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx,
               std::int16_t& es) {
  pc::MouseRegisters registers{ax, bx, cx, dx, es};
  pc::ThePc().MouseInterrupt(registers);
  ax = registers.ax;
  bx = registers.bx;
  cx = registers.cx;
  dx = registers.dx;
}

// status goes in as function 0 and comes back as the driver's answer, so it stays 0 without one. A
// reset hides the pointer, hence cursorShown drops to 0 and the next MouseShow does reach the
// driver.
void MouseReset(std::int16_t& status, std::int16_t& buttons) {
  status = 0;
  cursorShown = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  std::int16_t es = 0;
  MouseCall(status, buttons, cx, dx, es);
}

// A DOS mouse driver counts hides against shows, so two hides would need two shows; asking
// cursorShown first keeps the calls paired.
void MouseShow() {
  if (cursorShown == kTrue) return;
  CallFunction(1);
  cursorShown = kTrue;
}

void MouseHide() {
  if (cursorShown == 0) return;
  CallFunction(2);
  cursorShown = 0;
}

void MouseStatus(std::int16_t& left, std::int16_t& middle, std::int16_t& right, std::int16_t& x,
                 std::int16_t& y) {
  std::int16_t ax = 3;
  std::int16_t bx = 0;
  std::int16_t es = 0;
  MouseCall(ax, bx, x, y, es);
  middle = Flag(bx, pc::kMiddleButton);
  left = Flag(bx, pc::kLeftButton);
  right = Flag(bx, pc::kRightButton);
}

// Both go on by reference as CX and DX, so what the call leaves there lands in the caller's
// variables.
void MouseSetPosition(std::int16_t& x, std::int16_t& y) {
  CallFunction(4, x, y);
}

// The limits are copies, so register values written back are dropped.
void MouseSetXRange(std::int16_t minimum, std::int16_t maximum) {
  CallFunction(7, minimum, maximum);
}

void MouseSetYRange(std::int16_t minimum, std::int16_t maximum) {
  CallFunction(8, minimum, maximum);
}

}  // namespace tivro
