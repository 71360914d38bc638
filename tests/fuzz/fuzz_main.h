// The one entry point of a libFuzzer target: runs a property check on the
// input and aborts with its text when the property is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tivro::fuzz {

inline int RunCheck(std::string (*check)(std::string_view), const std::uint8_t* data,
                    std::size_t size) {
  const std::string failure = check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "property broken: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace tivro::fuzz
