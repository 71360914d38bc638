// Placeholder, replaced by the real driver.
#include "services/platform/mouse_driver.h"
namespace tivro::pc {
void MouseDriver::Interrupt(MouseRegisters&) {}
void MouseDriver::MoveTo(int, int) {}
void MouseDriver::SetButton(MouseButtonBit, bool) {}
void MouseDriver::Reset(MouseRegisters&) {}
}  // namespace tivro::pc
