// A copy of the demo home (data file, pictures, help text and the programs),
// so that a run may save and change nobody else's files.
#pragma once

#include <filesystem>

#include "support/scratch_directory.h"

namespace tivro::testing {

inline void CopyHome(const std::filesystem::path& home) {
  for (const auto& entry : std::filesystem::directory_iterator(TIVRO_HOME_DIR)) {
    if (entry.is_regular_file()) {
      std::filesystem::copy_file(entry.path(), home / entry.path().filename());
    }
  }
}

inline void CopyHome(const ScratchDirectory& home) {
  CopyHome(home.Path());
}

}  // namespace tivro::testing
