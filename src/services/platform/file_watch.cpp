#include "services/platform/file_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tivro::pc {
namespace {

// Directories on the way: an entry made, removed or renamed, or the
// directory's own rights, can change what the path names.
constexpr std::uint32_t kDirectoryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// The file or directory named: besides, any write to it.
constexpr std::uint32_t kTargetEvents = kDirectoryEvents | IN_MODIFY | IN_CLOSE_WRITE;

// File systems whose every change goes through this kernel, so that it
// reports them all; network file systems change behind its back.
bool ReportsEveryChange(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
      return true;
    default:
      return false;
  }
}

// The path as the kernel resolves it, only when it is already spelt so:
// absolute, without symlinks, "." or "..", whose targets lie elsewhere.
bool Canonical(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return false;
  std::string_view spelt = path;
  if (spelt.size() > 1 && spelt.back() == '/') spelt.remove_suffix(1);
  return spelt == resolved;
}

class Watcher {
 public:
  Watcher() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~Watcher() {
    if (fd_ >= 0) ::close(fd_);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  bool enabled = true;

  std::optional<WatchMark> Watch(const std::string& path) {
    // The mark comes first: whatever happens once the watches are there
    // makes it stale, also a change while they are being added.
    const WatchMark mark = Drain();
    if (!Usable() || !Canonical(path) || !ReportsEveryChange(path)) return std::nullopt;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      if (slash + 1 == path.size()) break;  // a directory's own trailing slash
      if (!Add(path.substr(0, slash), kDirectoryEvents | IN_ONLYDIR)) return std::nullopt;
    }
    if (!Add("/", kDirectoryEvents | IN_ONLYDIR)) return std::nullopt;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    if (!Add(path, kTargetEvents)) return std::nullopt;
    return mark;
  }

  bool Unchanged(WatchMark mark) { return Usable() && Drain() == mark; }

 private:
  bool Usable() const { return fd_ >= 0 && enabled && !broken_; }

  bool Add(const std::string& path, std::uint32_t events) {
    return ::inotify_add_watch(fd_, path.c_str(), events | IN_DONT_FOLLOW | IN_MASK_ADD) >= 0;
  }

  // Reads all reports; each batch, an overflow and a removed watch among
  // them, counts as a change.
  WatchMark Drain() {
    if (fd_ < 0) return mark_;
    alignas(inotify_event) char buffer[4096];
    while (true) {
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        ++mark_;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno != EAGAIN) {
        broken_ = true;  // reports may be lost from now on
        ++mark_;
      }
      return mark_;
    }
  }

  int fd_;
  bool broken_ = false;
  WatchMark mark_ = 0;
};

Watcher& TheWatcher() {
  static Watcher watcher;
  return watcher;
}

}  // namespace

std::optional<WatchMark> WatchPath(const std::string& path) {
  return TheWatcher().Watch(path);
}

bool UnchangedSince(WatchMark mark) {
  return TheWatcher().Unchanged(mark);
}

void SetFileWatchEnabled(bool enabled) {
  TheWatcher().enabled = enabled;
}

}  // namespace tivro::pc
