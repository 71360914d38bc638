// The backend strategy beneath the emulated PC: where time, input, sound and
// the screen really go. One implementation runs headless on a virtual clock
// with scripted input, one in an SDL window, one in a terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/platform/command_processor.h"

namespace tivro::pc {

class Machine;

enum class RunMode { kComeBack, kInPlace };

class Host {
 public:
  virtual ~Host() = default;

  // Moves pending host input into the keyboard buffer and the mouse driver;
  // called on every non-waiting keyboard read and every mouse call.
  virtual void PumpInput(Machine& machine) = 0;
  // A keyboard read found the buffer empty.
  virtual void KeyboardIdle(Machine& machine) = 0;

  // The BIOS tick count (18.2 Hz) since the machine started.
  virtual std::uint32_t Ticks() = 0;
  // Lets `ticks` clock ticks pass.
  virtual void WaitTicks(Machine& machine, std::uint32_t ticks) = 0;
  // Starts a tone and returns at once.
  virtual void StartTone(int hertz, int ticks) = 0;

  // Whether a VGA-class display is there (the window can be opened).
  virtual bool DisplayAvailable() = 0;

  // Runs a command. In place, the front end ends with the returned code.
  virtual int Run(Machine& machine, const CommandLine& command, RunMode mode) = 0;

  // Text the front end printed as a message (code page 437).
  virtual void Printed(std::string_view /*cp437*/) {}
  // The front end put the pointer somewhere (int 33h function 4).
  virtual void PointerPlaced(Machine& /*machine*/) {}
};

}  // namespace tivro::pc
