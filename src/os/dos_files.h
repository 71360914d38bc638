// The DOS file services the front end relies on: the directory of the running
// program and the first-match directory search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivro::os {

// A path taken apart at its last '/': the directory with that slash (empty
// when there is none) and the name behind it.
struct PathParts {
  std::string_view directory;
  std::string_view name;
};
PathParts SplitPath(std::string_view path);

// Directory of the running executable, symlinks resolved, ending with '/'.
std::string ExecutableDirectory();

// The first entry a DOS find-first with attributes 37h would find for the
// pattern: files of every kind and directories count; * and ? in the last
// component match as DOS matches them; names compare case-insensitively, an
// exact match winning. Returns the path of the entry as it is on disk.
std::optional<std::string> FindFirst(std::string_view pattern);

// Whether a name matches a DOS wildcard pattern (case-insensitive).
bool DosNameMatches(std::string_view pattern, std::string_view name);

}  // namespace tivro::os
