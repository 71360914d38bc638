// What the command-line tools share so that they behave like the other
// programs on the system: option errors that carry the program's name, files
// named as the user named them, and a failed write to standard output that is
// reported rather than lost.
#pragma once

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>

#include "services/platform/stream_files.h"

namespace tivro::apps {

// A file that could not be read, loaded or written, named as the user named it.
struct FileFailure {
  std::string file;
  std::string message;
  bool unread = false;  // the bytes could not be had at all
};

// "-" in a message is the stream it stands for.
inline std::string InputName(const std::string& file) {
  return file == pc::kStandardStream ? "standard input" : file;
}
inline std::string OutputName(const std::string& file) {
  return file == pc::kStandardStream ? "standard output" : file;
}

inline std::string NamedFailure(const CLI::App* app, const CLI::Error& error) {
  return fmt::format("{}: {}\nRun with --help for more information.\n", app->get_name(),
                     error.what());
}

// The status to end with once standard output has been flushed: 1 when what
// was printed did not get out (a full disk, a closed pipe).
inline int Finished(const char* program, int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0) return status;
  std::cerr << program << ": standard output: cannot write\n";
  return 1;
}

}  // namespace tivro::apps
