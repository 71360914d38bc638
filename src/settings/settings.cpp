/*
 * Holds the one program-wide settings record and raises the error for a bad list number.
 */
#include "settings/settings.h"

#include <fmt/format.h>

#include "base/runtime_error.h"

namespace tivro {

Settings settings;

void RaiseSubscriptOutOfRange(int number, int size) {
  RaiseError(kSubscriptOutOfRange, fmt::format("entry {} of a list of {}", number, size));
}

}  // namespace tivro
