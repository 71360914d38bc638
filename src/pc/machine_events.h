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
  // A save of the data file failed with the error that follows: why, as
  // CauseName gives it, and the error's description.
  virtual void SaveFailed(int number, std::string_view cause, std::string_view detail) = 0;
  virtual void Exited(int code) = 0;
};

}  // namespace tivro::pc
