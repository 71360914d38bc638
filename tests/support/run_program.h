// Runs one of the built programs the way a user's shell would, for end-to-end
// tests: arguments quoted, standard output and error captured.
#pragma once

#include <string>
#include <vector>

namespace tivro::testing {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// `program` is a name under the apps build directory, e.g. "tivro-pic", or a
// full path such as one into the home.
ProgramResult RunBuiltProgram(const std::string& program,
                              const std::vector<std::string>& arguments);

}  // namespace tivro::testing
