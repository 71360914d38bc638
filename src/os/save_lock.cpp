#include "os/save_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "os/unique_names.h"

namespace tivro::os {
namespace {

constexpr std::string_view kTemporaryMark = ".tivroset-save.";
constexpr std::chrono::milliseconds kLockRetry{5};

std::function<void()>& BeforeLock() {
  static std::function<void()> action;
  return action;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The files whose save lock this process holds, for the saves inside.
struct HeldFile {
  dev_t device;
  ino_t inode;
};
std::mutex heldMutex;
std::vector<HeldFile> held;

bool HeldHere(const struct stat& file) {
  const std::lock_guard guard(heldMutex);
  return std::any_of(held.begin(), held.end(), [&](const HeldFile& h) {
    return h.device == file.st_dev && h.inode == file.st_ino;
  });
}

void NoteHeld(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return;
  const std::lock_guard guard(heldMutex);
  held.push_back({file.st_dev, file.st_ino});
}

void NoteReleased(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return;
  const std::lock_guard guard(heldMutex);
  const auto at = std::find_if(held.begin(), held.end(), [&](const HeldFile& h) {
    return h.device == file.st_dev && h.inode == file.st_ino;
  });
  if (at != held.end()) held.erase(at);
}

// Any kind of file opens without blocking (a FIFO would wait for a writer).
int OpenForLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// Whether the descriptor still stands for what the path names.
bool StillNamed(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && SameFile(held, named);
}

// The temporary file's name before its unique part: ".<name>.tivroset-save.".
std::string TemporaryStem(std::string_view name) {
  return "." + std::string(name) + std::string(kTemporaryMark);
}

// A temporary file that no one holds is taken and removed; one that a live
// save holds stays. A link or anything but a regular file is never followed.
void RemoveIfStale(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat status {};
  struct stat named {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && SameFile(status, named)) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

SaveLock::SaveLock(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + kSaveLockWait;
  for (;;) {
    fd_ = OpenForLock(path);
    if (fd_ < 0) return;
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || HeldHere(status)) {
      // A device or a FIFO is refused by the save's checks; a lock this
      // process holds already covers this save.
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (BeforeLock()) BeforeLock()();
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      if (StillNamed(fd_, path)) {
        NoteHeld(fd_);
        return;
      }
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      return;  // a file system without locks: saved as before
    } else if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      RaiseError(kPermissionDenied, path + " is being saved by another program",
                 ErrorCause::kSavedByAnother);
    } else {
      std::this_thread::sleep_for(kLockRetry);
    }
    ::close(fd_);
    fd_ = -1;
  }
}

void InjectBeforeSaveLock(std::function<void()> action) {
  BeforeLock() = std::move(action);
}

SaveLock::~SaveLock() {
  if (fd_ < 0) return;
  NoteReleased(fd_);
  ::close(fd_);
}

std::string TemporaryPattern(const std::string& directory, std::string_view name) {
  return directory + UniqueNamePattern(TemporaryStem(name));
}

// A clean-up may take a new file between its creation and its lock and
// remove it; the file is then made again under another name.
int CreateLockedTemporary(std::string& pattern) {
  const std::string unfilled = pattern;
  for (;;) {
    pattern = unfilled;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int lockError = errno;
    struct stat status {};
    const bool named = ::fstat(fd, &status) == 0 && status.st_nlink > 0;
    // Unlocked only on a file system without locks.
    if (named && (locked || lockError != EWOULDBLOCK)) return fd;
    ::close(fd);
  }
}

void RemoveStaleTemporaries(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const std::string stem = TemporaryStem(name);
  while (const dirent* entry = ::readdir(dir)) {
    if (IsUniqueNameOf(entry->d_name, stem)) RemoveIfStale(directory + entry->d_name);
  }
  ::closedir(dir);
}

}  // namespace tivro::os
