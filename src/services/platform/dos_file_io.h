// Whole-file input and the safe replacement of a file's content. Failures are
// run-time errors with the number of their cause.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tivro::pc {

// The file's bytes. A directory raises Path/file access error (75).
std::string ReadWholeFile(const std::string& path);

// Gives the file exactly these bytes, never leaving a half-written one: the
// content goes to a temporary file beside it, is flushed to the disk and then
// renamed over the old file, keeping its permission bits. On any failure the
// old file stays as it was and no temporary file is left. A file without any
// write permission bit is read-only and is never replaced, also not for root:
// Permission denied (70). A missing file is created. SIGINT, SIGTERM, SIGHUP
// and SIGQUIT are held back while it runs and take effect when it is done, so
// an interrupted program leaves either the old or the new content.
void ReplaceFile(const std::string& path, std::string_view bytes);

// For tests: makes every replacement fail at one step until cleared.
enum class ReplaceStep { kWrite, kSync, kRename };
struct ReplaceFault {
  ReplaceStep step = ReplaceStep::kWrite;
  std::size_t afterBytes = 0;  // for kWrite: bytes that reach the file before the failure
  int errnoValue = ENOSPC;
};
void InjectReplaceFault(std::optional<ReplaceFault> fault);
// For tests: runs inside every replacement once the temporary file is complete
// and before it is renamed over the old file; an empty action clears it.
void InjectReplaceMidway(std::function<void()> action);

}  // namespace tivro::pc
