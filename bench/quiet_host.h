// A host with nothing behind it, for benchmarks: no input, no clock, no log,
// so that only the front end's own work is measured.
#pragma once

#include <cstdint>

#include "services/platform/host.h"
#include "services/platform/machine.h"

namespace tivro::bench {

class QuietHost : public pc::Host {
 public:
  void PumpInput(pc::Machine&) override {}
  void KeyboardIdle(pc::Machine&) override {}
  std::uint32_t Ticks() override { return 0; }
  void WaitTicks(pc::Machine&, std::uint32_t) override {}
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return true; }
  int Run(pc::Machine&, const pc::CommandLine&, pc::RunMode) override { return 0; }
};

}  // namespace tivro::bench
