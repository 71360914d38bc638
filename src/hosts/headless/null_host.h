// A host with nothing behind it: no input, no log, a clock that moves only by
// the waits, commands that end at once with 0. For the benchmarks, which
// measure the front end's own work, and for the tests of the machine and the
// services that need no script.
#pragma once

#include <cstdint>

#include "pc/host.h"

namespace tivro::headless {

class NullHost : public pc::Host {
 public:
  void PumpInput(pc::Machine&) override {}
  void KeyboardIdle(pc::Machine&) override {}
  std::uint32_t Ticks() override { return ticks; }
  void WaitTicks(pc::Machine&, std::uint32_t count) override { ticks += count; }
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return displayAvailable; }
  int Run(pc::Machine&, const os::CommandLine&, pc::RunMode) override { return 0; }

  std::uint32_t ticks = 0;
  bool displayAvailable = true;
};

}  // namespace tivro::headless
