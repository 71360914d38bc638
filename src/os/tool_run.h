// Runs a tool of the system (mtools) as a child process with its arguments as
// they are, no shell between: what it prints is read with bounds, and its end
// is waited for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tivro::os {

struct ToolRun {
  int status = 0;          // the exit status; 128 + the signal that ended it
  std::string output;      // standard output, at most the bound asked for
  bool outputCut = false;  // it printed more than that, and was ended
  std::string errors;      // standard error, its first kilobytes
};

// Runs `arguments` (the program first, found on PATH) with standard input
// from nothing and `environment` ("NAME=VALUE") added to the program's own.
// A program that cannot be started is File not found (53), naming it.
ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, std::size_t outputLimit);

}  // namespace tivro::os
