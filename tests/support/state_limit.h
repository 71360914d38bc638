// How long a test waits for a state it expects (a program's exit, a window's
// picture, a file): long enough for a machine loaded by builds and many tests
// at once, short of each end-to-end test's time limit, so that a hang still
// fails with its own message. A wait for what must not happen stays short.
#pragma once

#include <chrono>

namespace tivro::testing {

inline constexpr std::chrono::seconds kStateLimit{40};

}  // namespace tivro::testing
