// What a machine is given before the front end runs on it: the same four
// things for the programs, the runner, the tests and the benchmarks.
#pragma once

#include <string>

#include "pc/machine_events.h"

namespace tivro::pc {

struct MachineSetup {
  std::string homeDirectory{};  // empty: the directory of the running program
  std::string commandTail{};    // code page 437, byte for byte as DOS passes it
  bool mouseInstalled = true;
  MachineEvents* events = nullptr;  // where the machine reports; none when null
};

}  // namespace tivro::pc
