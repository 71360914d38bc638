// A host that does nothing but count time and keep the machine's events: for
// tests of the machine and the services that need no script and no window.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "services/platform/current_machine.h"
#include "services/platform/host.h"
#include "services/platform/machine.h"
#include "services/platform/machine_events.h"

namespace tivro::testing {

class NullHost : public pc::Host, public pc::MachineEvents {
 public:
  void PumpInput(pc::Machine&) override {}
  void KeyboardIdle(pc::Machine&) override {}
  std::uint32_t Ticks() override { return ticks; }
  void WaitTicks(pc::Machine&, std::uint32_t count) override { ticks += count; }
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return displayAvailable; }
  int Run(pc::Machine&, const pc::CommandLine&, pc::RunMode) override { return 0; }

  // The events as the headless log writes them, without their time.
  void ModeSet(pc::VideoMode mode) override {
    events.push_back(
        {{"ev", "mode"}, {"mode", mode == pc::VideoMode::kGraphics ? "graphics" : "text"}});
  }
  void TextPrinted(std::string_view cp437) override {
    events.push_back({{"ev", "print"}, {"text", Cp437ToUtf8(cp437)}});
  }
  void MouseCalled(pc::MouseFunction function) override {
    events.push_back({{"ev", "mouse"}, {"fn", static_cast<int>(function)}});
  }
  void ToneStarted(int hertz, int ticks) override {
    events.push_back({{"ev", "tone"}, {"hz", hertz}, {"ticks", ticks}});
  }
  void CommandStarted(std::string_view text, pc::RunMode mode) override {
    events.push_back({{"ev", mode == pc::RunMode::kInPlace ? "handover" : "run"}, {"cmd", text}});
  }
  void ErrorRaised(int number) override { events.push_back({{"ev", "error"}, {"number", number}}); }
  void Exited(int code) override { events.push_back({{"ev", "exit"}, {"code", code}}); }

  std::uint32_t ticks = 0;
  bool displayAvailable = true;
  std::vector<nlohmann::json> events;
};

// A machine on a NullHost, attached as the front end's machine while it lives.
struct NullMachine {
  NullHost host;
  pc::Machine machine{host, {.events = &host}};
  pc::AttachedPc attached{machine};
};

}  // namespace tivro::testing
