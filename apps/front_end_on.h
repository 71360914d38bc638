// The front end on a host, as tivroset and tivroset-terminal run it: its
// machine over the home, its command tail the arguments joined by blanks.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "frame/front_end.h"
#include "os/debug_trace.h"
#include "pc/current_machine.h"
#include "pc/machine.h"

namespace tivro::apps {

// The arguments from `first` on, joined by single blanks, byte for byte as DOS passes them.
inline std::string CommandTail(int argc, char** argv, int first) {
  std::string tail;
  for (int i = first; i < argc; ++i) {
    if (i > first) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

inline int RunFrontEndOn(pc::Host& host, std::string_view backend, const std::string& home,
                         std::string tail) {
  os::TraceDecision(fmt::format("the front end in {}, its home {}", backend, home));
  pc::Machine machine(host, {.homeDirectory = home, .commandTail = std::move(tail)});
  const pc::AttachedPc attached(machine);
  return FrontEndMain();
}

}  // namespace tivro::apps
