// The names in a directory, sorted: what a failed or interrupted save may
// have left beside the data file shows here.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace tivro::testing {

inline std::vector<std::string> Entries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> Entries(const ScratchDirectory& directory) {
  return Entries(directory.Path());
}

}  // namespace tivro::testing
