// A null host that keeps the machine's events as the headless log writes them,
// without their time: for tests of the machine and the services that need no
// script and no window.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/event_lines.h"
#include "hosts/headless/null_host.h"
#include "pc/current_machine.h"
#include "pc/machine.h"

namespace tivro::testing {

class NullHost : public headless::NullHost, public headless::EventLines {
 public:
  void Printed(std::string_view cp437) override { TextPrinted(cp437); }

  std::vector<nlohmann::json> events;

 private:
  void Emit(const headless::EventLine& line) override { events.push_back(line); }
};

// A machine on a NullHost, attached as the front end's machine while it lives;
// its home is `home` where one is given.
struct NullMachine {
  explicit NullMachine(const std::string& home = {})
      : machine(host, {.homeDirectory = home, .events = &host}) {}

  NullHost host;
  pc::Machine machine;
  pc::AttachedPc attached{machine};
};

}  // namespace tivro::testing
