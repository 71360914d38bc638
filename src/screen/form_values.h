// The values the setup form shows, row by row, with the key that changes
// each: what the field editor, the toggles and the defaults change, for the
// event log to tell which of them did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace tivro {

struct FormValue {
  int row;               // of the form, 1..11
  std::string_view key;  // F2..F10, T, B or C (B and C share the last row)
  std::string cp437;
};

// Reads the record only.
std::vector<FormValue> FormValues(Settings& record);

}  // namespace tivro
