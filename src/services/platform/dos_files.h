// The DOS file services the front end relies on: the directory of the running
// program and the first-match directory search.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "services/platform/file_watch.h"

namespace tivro::pc {

// A path taken apart at its last '/': the directory with that slash (empty
// when there is none) and the name behind it.
struct PathParts {
  std::string_view directory;
  std::string_view name;
};
PathParts SplitPath(std::string_view path);

// Directory of the running executable, symlinks resolved, ending with '/'.
std::string ExecutableDirectory();

// The first entry a DOS find-first with attributes 37h would find for the
// pattern: files of every kind and directories count; * and ? in the last
// component match as DOS matches them; names compare case-insensitively, an
// exact match winning. Returns the path of the entry as it is on disk.
std::optional<std::string> FindFirst(std::string_view pattern);

// Whether a name matches a DOS wildcard pattern (case-insensitive).
bool DosNameMatches(std::string_view pattern, std::string_view name);

// One state of a file or directory: writing, truncating, replacing, renaming
// entries in it or changing its attributes shows in at least one field.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of what the path names (symlinks followed), but only once it has
// settled: its last change lies so far back that any later change must give
// it another change time, even where file times are coarse. Nothing for a
// missing path or one changed too recently to vouch for.
std::optional<FileStamp> SettledStamp(const std::string& path);

// For tests: how long a change takes to settle; nothing restores the
// default of a few seconds.
void SetSettleTime(std::optional<std::chrono::nanoseconds> time);
// For tests: how often a StampedCache has had to make its value anew.
std::uint64_t StampedCacheFills();
void CountStampedCacheFill();

// Values made from files (a directory listing, a decoded picture), kept while
// the file stays exactly as it was when the value was made. A watched file
// that nothing was reported for is taken as it is; otherwise its stamp
// decides. A file that changed, or changed too recently to tell, has its
// value made again.
template <typename Value>
class StampedCache {
 public:
  // The value for path; make() gives it when the kept one cannot be trusted.
  // The reference holds until the next call.
  template <typename Make>
  const Value& Get(const std::string& path, Make&& make) {
    auto found = entries_.find(path);
    // Nothing reported since the value was made or last checked: no need to
    // look at the file at all.
    if (found != entries_.end() && found->second.mark && UnchangedSince(*found->second.mark)) {
      return found->second.value;
    }
    // The watch and the stamp are taken before the file is read: a change
    // during the read then shows next time. A kept file that could not be
    // watched is not tried again while its stamp holds.
    const bool watchable = found == entries_.end() || found->second.mark || !found->second.stamp;
    const std::optional<WatchMark> mark = watchable ? WatchPath(path) : std::nullopt;
    const std::optional<FileStamp> stamp = SettledStamp(path);
    if (stamp && found != entries_.end() && found->second.stamp == stamp) {
      found->second.mark = mark;
      return found->second.value;
    }
    CountStampedCacheFill();
    Value value = make();
    if (found == entries_.end()) {
      if (entries_.size() >= kCapacity) entries_.clear();
      found = entries_.try_emplace(path).first;
    }
    found->second = {stamp, mark, std::move(value)};
    return found->second.value;
  }
  void Forget(const std::string& path) { entries_.erase(path); }

 private:
  static constexpr std::size_t kCapacity = 32;
  struct Entry {
    std::optional<FileStamp> stamp;
    std::optional<WatchMark> mark;  // while watched
    Value value;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace tivro::pc
