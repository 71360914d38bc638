// The names mkstemp and mkdtemp make: a fixed stem and six letters or digits
// in place of the pattern's "XXXXXX", so that what a killed run left behind
// is told apart from the user's own files.
#pragma once

#include <string>
#include <string_view>

namespace tivro::os {

// The pattern for mkstemp and mkdtemp: `stem` and "XXXXXX".
std::string UniqueNamePattern(std::string_view stem);

// Whether `name` is one such a pattern of `stem` makes.
bool IsUniqueNameOf(std::string_view name, std::string_view stem);

}  // namespace tivro::os
