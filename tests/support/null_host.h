// A host that does nothing but count time: for tests of the machine and the
// services that need no script and no window.
#pragma once

#include <cstdint>
#include <vector>

#include "services/platform/current_machine.h"
#include "services/platform/host.h"
#include "services/platform/machine.h"

namespace tivro::testing {

class NullHost : public pc::Host {
 public:
  void PumpInput(pc::Machine&) override {}
  void KeyboardIdle(pc::Machine&) override {}
  std::uint32_t Ticks() override { return ticks; }
  void WaitTicks(pc::Machine&, std::uint32_t count) override { ticks += count; }
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return displayAvailable; }
  int Run(pc::Machine&, const pc::CommandLine&, pc::RunMode) override { return 0; }
  void Record(nlohmann::json event) override { events.push_back(std::move(event)); }

  std::uint32_t ticks = 0;
  bool displayAvailable = true;
  std::vector<nlohmann::json> events;
};

// A machine on a NullHost, attached as the front end's machine while it lives.
struct NullMachine {
  NullHost host;
  pc::Machine machine{host};
  NullMachine() { pc::AttachPc(&machine); }
  ~NullMachine() { pc::AttachPc(nullptr); }
};

}  // namespace tivro::testing
