#include "pc/mouse_driver.h"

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
  switch (static_cast<MouseFunction>(registers.ax)) {
    case MouseFunction::kReset:
      Reset(registers);
      break;
    case MouseFunction::kShowPointer:
      if (hideCounter_ < 0) ++hideCounter_;
      break;
    case MouseFunction::kHidePointer:
      --hideCounter_;
      break;
    case MouseFunction::kStatus:
      ReadStatus(registers);
      break;
    case MouseFunction::kSetPosition:
      MoveTo(registers.cx, registers.dx);
      break;
    case MouseFunction::kSetXRange:
      SetRange(registers.cx, registers.dx, minX_, maxX_);
      MoveTo(x_, y_);
      break;
    case MouseFunction::kSetYRange:
      SetRange(registers.cx, registers.dx, minY_, maxY_);
      MoveTo(x_, y_);
      break;
    default:
      break;
  }
}

// The read sees every press since the last one; releases held back for it
// happen right after.
void MouseDriver::ReadStatus(MouseRegisters& registers) {
  registers.bx = static_cast<std::int16_t>(buttons_);
  registers.cx = static_cast<std::int16_t>(x_);
  registers.dx = static_cast<std::int16_t>(y_);
  unseenPresses_ = 0;
  LetGoHeldReleases();
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
}

void MouseDriver::SetButton(MouseButtonBit button, bool down) {
  if (down) {
    unseenPresses_ |= button;
    heldReleases_ &= ~button;
    buttons_ |= button;
  } else if ((unseenPresses_ & button) != 0) {
    heldReleases_ |= button;
  } else {
    buttons_ &= ~button;
  }
}

void MouseDriver::LetGoHeldReleases() {
  buttons_ &= ~heldReleases_;
  heldReleases_ = 0;
}

void MouseDriver::ReleaseAll() {
  unseenPresses_ = heldReleases_ = buttons_ = 0;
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
