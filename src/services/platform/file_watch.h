// Tells without a look at the file system whether files may have changed: the
// kernel reports every change to a watched file and to each directory on its
// path. Where it cannot watch (no inotify, a symlink on the path, a network
// file system, too many watches) callers stat the file as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tivro::pc {

// A count of the changes reported so far; any change anywhere under watch
// makes it grow, so equal counts mean nothing watched has changed.
using WatchMark = std::uint64_t;

// Watches what path names (a file or a directory), from now on, and gives
// the mark to compare with later. Nothing where the path cannot be watched.
std::optional<WatchMark> WatchPath(const std::string& path);

// Whether nothing watched has changed since the mark was given. Always false
// when the kernel dropped reports (its queue overflowed).
bool UnchangedSince(WatchMark mark);

// For tests: off makes every caller take the stat path; on by default.
void SetFileWatchEnabled(bool enabled);

}  // namespace tivro::pc
