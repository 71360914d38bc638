/*
 * Sends every mouse operation through MouseCall, which raises the machine's mouse interrupt with a
 * set of register values. MouseShow and MouseHide share the cursorShown flag with MouseReset, so
 * asking again for the state already reached makes no call.
 */
#include "kit/mouse.h"

#include "pc/current_machine.h"

namespace tivro {

MouseState mouseState;

namespace {

constexpr std::int16_t kTrue = -1;

std::int16_t Flag(std::int16_t bits, int bit) {
  return (bits & bit) != 0 ? kTrue : 0;
}

// A call whose registers carry nothing of the caller's: every register but AX
// is a scratch zero unless given.
void CallFunction(pc::MouseFunction function, std::int16_t& cx, std::int16_t& dx) {
  auto ax = static_cast<std::int16_t>(function);
  std::int16_t bx = 0;
  std::int16_t es = 0;
  MouseCall(ax, bx, cx, dx, es);
}

void CallFunction(pc::MouseFunction function) {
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

void MouseReset(std::int16_t& status, std::int16_t& buttons) {
  // This 0 goes in as AX, the driver's reset function, and AX comes back as the status; with no
  // driver it stays 0.
  status = 0;
  // A reset hides the pointer, so a flag left at -1 would make the next MouseShow return early.
  cursorShown = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  std::int16_t es = 0;
  MouseCall(status, buttons, cx, dx, es);
}

void MouseShow() {
  if (cursorShown == kTrue) return;
  CallFunction(pc::MouseFunction::kShowPointer);
  cursorShown = kTrue;
}

void MouseHide() {
  // A DOS mouse driver counts hide calls, so a second hide would need a second show to undo it.
  if (cursorShown == 0) return;
  CallFunction(pc::MouseFunction::kHidePointer);
  cursorShown = 0;
}

void MouseStatus(std::int16_t& left, std::int16_t& middle, std::int16_t& right, std::int16_t& x,
                 std::int16_t& y) {
  auto ax = static_cast<std::int16_t>(pc::MouseFunction::kStatus);
  // With no driver this stays 0, so all three buttons read as released and x and y keep the
  // caller's values.
  std::int16_t bx = 0;
  std::int16_t es = 0;
  MouseCall(ax, bx, x, y, es);
  middle = Flag(bx, pc::kMiddleButton);
  left = Flag(bx, pc::kLeftButton);
  right = Flag(bx, pc::kRightButton);
}

void MouseSetPosition(std::int16_t& x, std::int16_t& y) {
  CallFunction(pc::MouseFunction::kSetPosition, x, y);
}

void MouseSetXRange(std::int16_t minimum, std::int16_t maximum) {
  CallFunction(pc::MouseFunction::kSetXRange, minimum, maximum);
}

void MouseSetYRange(std::int16_t minimum, std::int16_t maximum) {
  CallFunction(pc::MouseFunction::kSetYRange, minimum, maximum);
}

}  // namespace tivro
