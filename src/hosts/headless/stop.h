// Why the runner stops the front end, with the name the event log gives each
// reason and the exit status tivroset-run ends with.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tivro::headless {

enum class StopReason { kScriptEnd, kTimeout, kError };

struct StopKind {
  StopReason reason;
  std::string_view name;
  int exitStatus;
};

inline constexpr std::array<StopKind, 3> kStopKinds{{
    {StopReason::kScriptEnd, "script-end", 0},
    {StopReason::kTimeout, "timeout", 3},
    {StopReason::kError, "error", 4},
}};

constexpr const StopKind& KindOf(StopReason reason) {
  for (const StopKind& kind : kStopKinds) {
    if (kind.reason == reason) return kind;
  }
  return kStopKinds.back();
}

// Thrown through the front end to stop it. Deliberately not a std::exception,
// so that no error handler of the front end can catch it.
struct Stop {
  StopReason reason;
  std::string message;  // what went wrong, for an error
};

}  // namespace tivro::headless
