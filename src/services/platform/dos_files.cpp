#include "services/platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <vector>

namespace tivro::pc {
namespace {

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

// DOS names have a name part and an extension part; a long name is split at
// its last dot.
NameParts Split(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part as DOS compares it: '*' takes the rest of the part, '?' takes one
// character or, at the end of the part, nothing.
bool PartMatches(std::string_view pattern, std::string_view part) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;
      continue;
    }
    if (at >= part.size() || Folded(p) != Folded(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

// Longer than the coarsest file times in use (2 s on FAT) plus the lag of the
// kernel's coarse clock behind the real one.
constexpr std::chrono::nanoseconds kSettleTime = std::chrono::seconds(3);
std::chrono::nanoseconds settleTime = kSettleTime;
std::uint64_t stampedCacheFills = 0;

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// The names in a directory without "." and "..", in the order it gives them.
std::vector<std::string> ReadEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// The listing is read again only when the directory has changed: adding,
// removing or renaming an entry gives it new times.
const std::vector<std::string>& EntriesOf(const std::string& directory) {
  static StampedCache<std::vector<std::string>> listings;
  return listings.Get(directory, [&] { return ReadEntries(directory); });
}

}  // namespace

PathParts SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  return std::string(SplitPath({path, static_cast<std::size_t>(length)}).directory);
}

bool DosNameMatches(std::string_view pattern, std::string_view name) {
  const NameParts wanted = Split(pattern);
  const NameParts found = Split(name);
  return PartMatches(wanted.base, found.base) && PartMatches(wanted.extension, found.extension);
}

std::optional<std::string> FindFirst(std::string_view pattern) {
  const PathParts parts = SplitPath(pattern);
  const std::string directory(parts.directory);
  const std::string_view wanted = parts.name;
  if (wanted.empty()) return std::nullopt;

  // The exact spelling wins; among other matches the smallest name, so the
  // choice does not depend on the order of the directory.
  std::optional<std::string> best;
  for (const std::string& name : EntriesOf(directory.empty() ? "." : directory)) {
    if (name == wanted) return directory + name;
    if (DosNameMatches(wanted, name) && (!best || name < *best)) best = name;
  }
  if (!best) return std::nullopt;
  return directory + *best;
}

std::optional<FileStamp> SettledStamp(const std::string& path) {
  // The clock is read first: a change after this moment gets a change time
  // no earlier than it, minus the coarse clock's lag.
  const std::int64_t now = NowNs();
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const std::int64_t changed = Nanoseconds(status.st_ctim);
  if (changed > now - settleTime.count()) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim), changed};
}

void SetSettleTime(std::optional<std::chrono::nanoseconds> time) {
  settleTime = time.value_or(kSettleTime);
}

std::uint64_t StampedCacheFills() {
  return stampedCacheFills;
}

void CountStampedCacheFill() {
  ++stampedCacheFills;
}

}  // namespace tivro::pc
