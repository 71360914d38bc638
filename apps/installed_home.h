// The home of tivroset and tivroset-run when no --home is given: see
// os/home_location.h. The installed suite files are found
// relative to the program, so an unpacked package works where it lies.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "os/dos_files.h"
#include "os/home_location.h"

namespace tivro::apps {

inline os::HomeChoice InstalledHome(std::string_view program) {
  const std::string own = os::ExecutableDirectory();
  const auto beside = [&](const char* relative) {
    return std::filesystem::path(own + relative).lexically_normal().string();
  };
  const os::InstalledSuite suite{beside(TIVRO_SUITE_DATA_FROM_PROGRAM),
                                 beside(TIVRO_SUITE_PROGRAMS_FROM_PROGRAM)};
  os::HomeChoice home = os::ChooseHome(own, suite, os::ProcessHomeEnvironment());
  os::PutHomeOnSearchPath(home);
  // The front end says only "Datendatei fehlt !"; this says where it looked.
  if (!os::DataFileIn(home.directory)) {
    fmt::print(stderr, "{}: no data file {}tivro.dat ({})\n", program, home.directory, home.why);
  }
  return home;
}

}  // namespace tivro::apps
