// A mouse driver behind int 33h, functions 0, 1, 2, 3, 4, 7 and 8, keeping
// position, ranges, buttons and the pointer's hide counter as a real driver does.
//
// The front end reads buttons as levels. A press and its release that come
// close together (a quick click, a tap on a touchpad, a scripted click) would
// be gone before it looks, so a release waits until a status read has seen
// the press.
#pragma once

#include <cstdint>

namespace tivro::pc {

struct MouseRegisters {
  std::int16_t ax = 0;
  std::int16_t bx = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  std::int16_t es = 0;
};

enum MouseButtonBit : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
constexpr MouseButtonBit kMouseButtons[] = {kLeftButton, kRightButton, kMiddleButton};

// The int 33h functions, by AX.
enum class MouseFunction : std::int16_t {
  kReset = 0,
  kShowPointer = 1,
  kHidePointer = 2,
  kStatus = 3,
  kSetPosition = 4,
  kSetXRange = 7,
  kSetYRange = 8,
};

class MouseDriver {
 public:
  // Without a driver the interrupt changes nothing at all.
  void SetInstalled(bool installed) { installed_ = installed; }
  bool Installed() const { return installed_; }
  void SetButtonCount(int count) { buttonCount_ = count; }

  // int 33h with the registers in and out.
  void Interrupt(MouseRegisters& registers);

  // The hardware side: motion is clamped to the ranges, buttons are levels.
  void MoveTo(int x, int y);
  // A release of a press no status read has seen yet is held back until one has.
  void SetButton(MouseButtonBit button, bool down);
  // Every release held back happens now.
  void LetGoHeldReleases();
  // All buttons up at once (the hardware lost track of them).
  void ReleaseAll();

  bool PointerVisible() const { return installed_ && hideCounter_ == 0; }
  int HideCounter() const { return hideCounter_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int ButtonBits() const { return buttons_; }
  int MinX() const { return minX_; }
  int MaxX() const { return maxX_; }
  int MinY() const { return minY_; }
  int MaxY() const { return maxY_; }

 private:
  void Reset(MouseRegisters& registers);
  void ReadStatus(MouseRegisters& registers);

  bool installed_ = true;
  int buttonCount_ = 2;
  int hideCounter_ = -1;
  int x_ = 320;
  int y_ = 240;
  int minX_ = 0;
  int maxX_ = 639;
  int minY_ = 0;
  int maxY_ = 479;
  int buttons_ = 0;
  int unseenPresses_ = 0;  // pressed since the last status read
  int heldReleases_ = 0;   // released, waiting for that read
};

}  // namespace tivro::pc
