// What the user is told when the data file could not be saved: the cause
// and what to do about it, in German, under the error number; the values
// stay for the next S.
#pragma once

#include <string>
#include <vector>

#include "base/runtime_error.h"

namespace tivro {

// The lines under the number, in code page 437, each at most 79 characters.
std::vector<std::string> FailedSaveLines(ErrorCause cause);

}  // namespace tivro
