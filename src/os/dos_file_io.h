// Whole-file input and the safe replacement of a file's content. Failures are
// run-time errors with the number of their cause.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tivro::os {

// The file's bytes, or its first `limit` bytes when it has more. Anything but
// a regular file (a directory, a FIFO, a device) is Path/file access error
// (75), found without waiting for it.
std::string ReadFileStart(const std::string& path, std::size_t limit);

// Gives the file exactly these bytes, never leaving a half-written one: the
// content goes to a temporary file beside it, is flushed to the disk and then
// renamed over the old file, keeping its permission bits, owner and extended
// attributes (its access control list among them). Where that would lose
// something, the file is rewritten in place instead: when the directory
// cannot take a new file, when other names link to the file, or when its
// owner or an attribute could not be kept. The old bytes are then held in
// memory and written back if anything fails before the error is raised. On
// any failure the old content stays and no temporary file is left; one that
// a killed replacement left behind is removed by the next, and nothing else.
// Symbolic links are followed, also to a target that does not exist yet. A
// file without any write permission bit is read-only and is never written,
// also not for root: Permission denied (70). A missing file is created. A
// save of the same file by another process is waited for (see save_lock.h);
// from then on SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back and take
// effect when it is done, so an interrupted program leaves either the old or
// the new content.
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
// For tests: the directory takes no new file (EACCES) until cleared, so every
// replacement of an existing file is a rewrite in place.
void InjectNewFilesRefused(bool refused);
// For tests: runs inside every replacement once the new content is on the
// disk and before it is final (the rename, or the close of a rewrite in
// place); an empty action clears it.
void InjectReplaceMidway(std::function<void()> action);

}  // namespace tivro::os
