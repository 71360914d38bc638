// The number of the run-time error an action raises, 0 when it raises none.
#pragma once

#include <functional>

#include "base/runtime_error.h"

namespace tivro::testing {

inline int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace tivro::testing
