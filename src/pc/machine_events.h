// What the emulated PC did, for a host that keeps a log of it. Only the
// headless host listens; without a listener the machine builds nothing.
// Printing has one observer, the host's Printed, which every host gets.
#pragma once

#include <string_view>

#include "pc/host.h"
#include "pc/mouse_driver.h"
#include "pc/vga.h"

namespace tivro::pc {

class MachineEvents {
 public:
  virtual ~MachineEvents() = default;

  virtual void ModeSet(VideoMode mode) = 0;
  // After the driver has answered.
  virtual void MouseCalled(MouseFunction function) = 0;
  virtual void ToneStarted(int hertz, int ticks) = 0;
  // The command line as the command processor took it.
  virtual void CommandStarted(std::string_view text, RunMode mode) = 0;
  // The front end's own milestones: an error it handles, and its exit code.
  virtual void ErrorRaised(int number) = 0;
  virtual void Exited(int code) = 0;
  // A value of the setup form changed: its row (1..11), the key that changes
  // it (F2..F10, T, B or C: two share the last row) and the texts in code page 437.
  virtual void FieldChanged(int row, std::string_view key, std::string_view oldCp437,
                            std::string_view newCp437) = 0;
  // A save of the data file at the path: number 0 when it was written;
  // otherwise the run-time error's number, why (as CauseName gives it) and
  // the error's description. A failed save's error follows it.
  virtual void Saved(std::string_view path, int number, std::string_view cause,
                     std::string_view detail) = 0;
};

}  // namespace tivro::pc
