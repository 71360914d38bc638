/*
 * Keeps one line back until standard output has completed a line, then prints it there at most
 * once.
 */
#include "os/no_display_cause.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace tivro::os {
namespace {

bool OutputIsErrorsFile() {
  struct stat output {};
  struct stat errors {};
  // Device and inode together identify a file, so 2>&1 gives true; if fstat fails, the line is
  // printed.
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &errors) == 0 &&
         output.st_dev == errors.st_dev && output.st_ino == errors.st_ino;
}

}  // namespace

void NoDisplayCause::AfterWritten(std::string_view text) {
  if (line_.empty() || !text.ends_with('\n')) return;
  if (!OutputIsErrorsFile()) {
    std::fwrite(line_.data(), 1, line_.size(), stdout);
    std::fflush(stdout);
  }
  // Dropped even when not printed, as standard error already showed it in the same place.
  line_.clear();
}

}  // namespace tivro::os
