#include "services/platform/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace tivro::pc {
namespace {

// Range calls take CX as minimum and DX as maximum; drivers swap them when
// they come the wrong way round.
void SetRange(int first, int second, int& minimum, int& maximum) {
  if (first > second) std::swap(first, second);
  minimum = first;
  maximum = second;
}

}  // namespace

void MouseDriver::Interrupt(MouseRegisters& registers) {
  if (!installed_) return;
  switch (registers.ax) {
    case 0:
      Reset(registers);
      break;
    case 1:
      if (hideCounter_ < 0) ++hideCounter_;
      break;
    case 2:
      --hideCounter_;
      break;
    case 3:
      registers.bx = static_cast<std::int16_t>(buttons_);
      registers.cx = static_cast<std::int16_t>(x_);
      registers.dx = static_cast<std::int16_t>(y_);
      break;
    case 4:
      MoveTo(registers.cx, registers.dx);
      break;
    case 7:
      SetRange(registers.cx, registers.dx, minX_, maxX_);
      MoveTo(x_, y_);
      break;
    case 8:
      SetRange(registers.cx, registers.dx, minY_, maxY_);
      MoveTo(x_, y_);
      break;
    default:
      break;
  }
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
}

void MouseDriver::SetButton(MouseButtonBit button, bool down) {
  buttons_ = down ? (buttons_ | button) : (buttons_ & ~button);
}

// A reset hides the pointer, centres it and opens the ranges to the whole
// screen. The buttons are the hardware's levels and stay as they are.
void MouseDriver::Reset(MouseRegisters& registers) {
  hideCounter_ = -1;
  minX_ = 0;
  maxX_ = 639;
  minY_ = 0;
  maxY_ = 479;
  x_ = 320;
  y_ = 240;
  registers.ax = -1;
  registers.bx = static_cast<std::int16_t>(buttonCount_);
}

}  // namespace tivro::pc
