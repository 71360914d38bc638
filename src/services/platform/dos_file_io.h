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
// renamed over the old file, keeping its permission bits and owner. Where that
// would lose something, the file is rewritten in place instead: when the
// directory cannot take a new file, when other names link to the file, or when
// its owner could not be kept. The old bytes are then held in memory and
// written back if anything fails before the error is raised. On any failure
// the old content stays and no temporary file is left; one that a killed
// replacement left behind is removed by the next. A file without any write
// permission bit is read-only and is never written, also not for root:
// Permission denied (70). A missing file is created. SIGINT, SIGTERM, SIGHUP
// and SIGQUIT are held back while it runs and take effect when it is done, so
// an interrupted program leaves either the old or the new content.
void ReplaceFile(const std::string& path, std::string_view bytes);

// For tests: makes every replacement fail at one step until cleared.
// A rewrite in place has no rename.
enum class ReplaceStep { kWrite, kSync, kRename };
struct ReplaceFault {
  ReplaceStep step = ReplaceStep::kWrite;
  std::size_t afterBytes = 0;  // for kWrite: bytes that reach the file before the failure
  int errnoValue = ENOSPC;
};
void InjectReplaceFault(std::optional<ReplaceFault> fault);
// For tests: runs inside every replacement once the new content is on the
// disk and before it is final (the rename, or the close of a rewrite in
// place); an empty action clears it.
void InjectReplaceMidway(std::function<void()> action);

}  // namespace tivro::pc
