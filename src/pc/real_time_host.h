// What the window and the terminal host do alike: their clock runs in real
// milliseconds, and where the front end polls and finds nothing, or waits,
// they show the screen and rest until input comes or something falls due.
// Each says how it shows and how it rests.
#pragma once

#include <cstdint>

#include "pc/bios_clock.h"
#include "pc/host.h"

namespace tivro::pc {

class RealTimeHost : public Host {
 public:
  std::uint32_t Ticks() final;
  // The front end polls without pause; this is where it rests. Input that
  // came in with a keyboard read is seen only by the next mouse status read,
  // and that pass reads the keyboard again before it acts, so the read that
  // took it does not rest.
  void KeyboardIdle(Machine& machine) final;
  void WaitTicks(Machine& machine, std::uint32_t ticks) final;

 protected:
  // Input went into the machine (PumpInput took some).
  void InputCame() { inputSinceIdle_ = true; }

 private:
  virtual std::uint64_t Milliseconds() const = 0;  // since the host was made
  // Shows the screen where it changed, and sees to what else each poll does.
  virtual void Tend(Machine& machine) = 0;
  // The front end waits: rests until input, or until something falls due.
  virtual void RestUntilInput(Machine& machine) = 0;
  // A wait: rests until input, or at most `milliseconds`.
  virtual void RestAtMost(Machine& machine, std::uint64_t milliseconds) = 0;

  bool inputSinceIdle_ = false;
  IdleReads idleReads_;
};

}  // namespace tivro::pc
