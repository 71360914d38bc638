// What the command-line tools share so that they behave like the other
// programs on the system: option errors that carry the program's name, files
// named as the user named them, and a failed write to standard output that is
// reported rather than lost.
#pragma once

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "os/stream_files.h"

namespace tivro::apps {

// A file that could not be read, loaded or written, named as the user named it.
struct FileFailure {
  std::string file;
  std::string message;
  bool unread = false;    // the bytes could not be had at all
  bool notAFile = false;  // a directory, a FIFO or a device where a file belongs
};

// "-" in a message is the stream it stands for.
inline std::string InputName(const std::string& file) {
  return file == os::kStandardStream ? "standard input" : file;
}
inline std::string OutputName(const std::string& file) {
  return file == os::kStandardStream ? "standard output" : file;
}

inline std::string NamedFailure(const CLI::App* app, const CLI::Error& error) {
  return fmt::format("{}: {}\nRun with --help for more information.\n", app->get_name(),
                     error.what());
}

// The exit status of a wrong command line, as other tools of the system have it.
inline constexpr int kUsageStatus = 2;

// Parses the command line. Nothing when the program goes on; else the status
// to end with at once, CLI11 having printed what was asked or what was wrong:
// 0 after --help or --version, kUsageStatus after a usage error.
inline std::optional<int> ParseOrExit(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageStatus;
  }
  return std::nullopt;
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
