// Programs a test writes as shell scripts, and command lines for the shell:
// for the tests of finding and starting programs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "os/command_line.h"

namespace tivro::testing {

// A program at `path` that writes its arguments, one a line, to `file` and
// exits with `status`.
inline std::filesystem::path ArgumentWriter(const std::filesystem::path& path,
                                            const std::string& file, int status = 0) {
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << file << "'\nexit " << status
                      << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// `script` run by sh -c.
inline os::CommandLine ShellCommand(const std::string& script) {
  return os::CommandLine{"sh", {"-c", script}, "sh -c " + script};
}

}  // namespace tivro::testing
