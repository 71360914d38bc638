#include "os/debug_trace.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace tivro::os {

bool DebugTraceWanted() {
  const char* value = std::getenv("TIVRO_DEBUG");
  return value != nullptr && std::string_view(value) == "1";
}

void TraceDecision(std::string_view line) {
  if (!DebugTraceWanted()) return;
  fmt::print(stderr, "tivro: {}\n", line);
  std::fflush(stderr);
}

}  // namespace tivro::os
