// What a replacement of a file holds while it runs: an advisory lock on the
// file, so that a second save of it waits for the first, and a lock on its
// temporary file as long as that exists, so that the clean-up after a killed
// save tells a live save's temporary file from a stale one.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tivro::os {

// How long a save waits for another save of the same file.
inline constexpr std::chrono::milliseconds kSaveLockWait{3000};

// The lock (flock) on the file at `path` while the object lives. A file that
// was replaced while the lock was awaited is locked anew, so the lock is
// always the current file's. A file that cannot be opened (missing, no
// access) or is no regular file is not locked: the checks of the save report why. Another save
// that holds the lock longer than kSaveLockWait is Permission denied (70),
// saying so.
//
// A writer that reads the file before it changes it takes the lock first
// and holds it over the read and the write: a save inside (ReplaceFile)
// finds the lock this process holds and goes on under it, so no other save
// comes between the read and the write.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path);
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  ~SaveLock();

 private:
  int fd_ = -1;  // -1: no lock, or the one this process already held
};

// The mkostemp pattern of a temporary file for `name` in `directory` (which
// ends with '/'): ".<name>.tivroset-save.XXXXXX", a name no user chooses.
std::string TemporaryPattern(const std::string& directory, std::string_view name);

// Creates a temporary file from the pattern (replacing its X's) and locks it;
// the descriptor, or -1 with errno set.
int CreateLockedTemporary(std::string& pattern);

// For tests: runs inside the lock's wait once the file is open and before it
// is locked, where another program may replace the file; an empty action
// clears it.
void InjectBeforeSaveLock(std::function<void()> action);

// Removes the temporary files for `name` that a killed save left behind:
// regular files with the exact name of one, that no live save holds locked.
// Nothing else is touched.
void RemoveStaleTemporaries(const std::string& directory, std::string_view name);

}  // namespace tivro::os
