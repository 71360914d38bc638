/*
 * Builds a mkstemp pattern from a stem and tells by length, stem and kind of character whether a
 * name could have come from it.
 */
#include "os/unique_names.h"

#include <algorithm>
#include <cctype>

namespace tivro::os {
namespace {

constexpr std::string_view kUniquePart = "XXXXXX";

}  // namespace

std::string UniqueNamePattern(std::string_view stem) {
  return std::string(stem) + std::string(kUniquePart);
}

bool IsUniqueNameOf(std::string_view name, std::string_view stem) {
  // The length is tested first: it keeps the iterator past the stem within the name.
  return name.size() == stem.size() + kUniquePart.size() && name.starts_with(stem) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(stem.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace tivro::os
