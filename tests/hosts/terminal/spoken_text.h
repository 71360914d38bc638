// What the tests of the screen readers share about the text they hear.
#pragma once

#include <string>

namespace tivro::testing {

// Blanks as a reader speaks them: one.
inline std::string OneBlank(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

}  // namespace tivro::testing
