#include "os/dos_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "os/dos_files.h"
#include "os/file_descriptor.h"
#include "os/save_lock.h"

namespace tivro::os {
namespace {

std::optional<ReplaceFault> injectedFault;
std::function<void()> injectedMidway;
bool newFilesRefused = false;

bool FaultAt(ReplaceStep step) {
  return injectedFault && injectedFault->step == step;
}

[[noreturn]] void RaiseLastErrno(const std::string& what,
                                 ErrorCause deniedCause = ErrorCause::kUnknown) {
  RaiseErrno(errno, what, deniedCause);
}

// As many as the system follows in a path (Linux: 40).
constexpr int kMostLinksFollowed = 40;

// The signals that end a program from outside.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t heldBackSignal = 0;

extern "C" void NoteHeldBackSignal(int number) {
  heldBackSignal = number;
}

// Holds the ending signals back while it lives, so that no one of them ends
// the program between the creation of the temporary file and its rename or
// removal. They are blocked in this thread, and caught and noted in case
// another thread (an audio thread, say) is the one they reach. On the way out
// the old actions come back and what was held back takes effect: as a rule
// that ends the program, with the replacement done or undone.
class HeldBackSignals {
 public:
  HeldBackSignals() {
    sigset_t ending;
    ::sigemptyset(&ending);
    for (const int number : kEndingSignals) ::sigaddset(&ending, number);
    ::pthread_sigmask(SIG_BLOCK, &ending, &oldMask_);
    struct sigaction note {};
    note.sa_handler = NoteHeldBackSignal;
    ::sigfillset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &oldActions_[i]);
      // An ignored signal stays ignored.
      if (oldActions_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &note, nullptr);
    }
  }
  HeldBackSignals(const HeldBackSignals&) = delete;
  HeldBackSignals& operator=(const HeldBackSignals&) = delete;
  ~HeldBackSignals() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], &oldActions_[i], nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);  // delivers what was blocked here
    const int noted = heldBackSignal;
    heldBackSignal = 0;
    if (noted != 0) std::raise(noted);
  }

 private:
  sigset_t oldMask_{};
  struct sigaction oldActions_[std::size(kEndingSignals)]{};
};

// The temporary file until it has been renamed over the target. Nothing when
// the directory cannot take one.
class TemporaryFile {
 public:
  static std::optional<TemporaryFile> Create(const std::string& directory, std::string_view name) {
    std::string path = TemporaryPattern(directory, name);
    const int fd = newFilesRefused ? (errno = EACCES, -1) : CreateLockedTemporary(path);
    if (fd < 0) return std::nullopt;
    return std::optional<TemporaryFile>(std::in_place, std::move(path), fd);
  }
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), file_(fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  FileDescriptor& File() { return file_; }
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  FileDescriptor file_;
  bool kept_ = false;
};

void WriteOrRaise(int fd, std::string_view bytes) {
  if (const int error = WriteAll(fd, bytes); error != 0) RaiseErrno(error, "write");
}

// The new content; an injected write fault lets only part of it through.
void WriteContent(int fd, std::string_view bytes) {
  if (FaultAt(ReplaceStep::kWrite) && injectedFault->afterBytes < bytes.size()) {
    WriteOrRaise(fd, bytes.substr(0, injectedFault->afterBytes));
    RaiseErrno(injectedFault->errnoValue, "write");
  }
  WriteOrRaise(fd, bytes);
}

// The result of the sync; an injected fault takes the call's place, so that
// leaving the call out leaves the fault out as well.
int Sync(int fd) {
  if (FaultAt(ReplaceStep::kSync)) {
    errno = injectedFault->errnoValue;
    return -1;
  }
  return ::fsync(fd);
}

// As many bytes as the file has, or `limit` when it has more.
std::string ReadAll(int fd, const std::string& path,
                    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  std::string bytes;
  if (const int error = ReadAtMost(fd, limit, bytes); error != 0) RaiseErrno(error, "read " + path);
  return bytes;
}

// The file a path names: symbolic links are followed, so the file they point
// to gets the new content and the links stay; a link that points nowhere yet
// gets its target created.
std::string TargetOf(const std::string& path) {
  std::string target = path;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
    if (hops == kMostLinksFollowed) RaiseErrno(ELOOP, "open " + path);
    std::vector<char> text(PATH_MAX);
    const ssize_t length = ::readlink(target.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) == text.size()) return target;
    const std::string_view next(text.data(), static_cast<std::size_t>(length));
    target = next.starts_with('/') ? std::string(next)
                                   : std::string(SplitPath(target).directory) + std::string(next);
  }
}

// The permission bits the new content gets, after the checks that may refuse it.
mode_t CheckedMode(const std::string& target, struct stat& old, bool& exists) {
  exists = ::stat(target.c_str(), &old) == 0;
  if (!exists) {
    if (errno != ENOENT) RaiseLastErrno("stat " + target);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }
  if (S_ISDIR(old.st_mode)) RaiseError(kPathFileAccessError, target + " is a directory");
  if (!S_ISREG(old.st_mode)) RaiseError(kPathFileAccessError, target + " is not a regular file");
  if ((old.st_mode & 0222) == 0)
    RaiseError(kPermissionDenied, target + " is read-only", ErrorCause::kReadOnlyFile);
  if (::access(target.c_str(), W_OK) != 0)
    RaiseLastErrno("write " + target, ErrorCause::kReadOnlyFile);
  return old.st_mode & 07777;
}

void SyncDirectory(const std::string& directory) {
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new content is in place by now; only a real I/O error is worth a report.
  if (dir.Get() >= 0 && ::fsync(dir.Get()) != 0 && errno == EIO)
    RaiseLastErrno("sync " + directory);
}

// The file from its first byte on holds exactly these bytes, on the disk.
void Overwrite(int fd, std::string_view bytes, bool withFaults) {
  if (::lseek(fd, 0, SEEK_SET) != 0) RaiseLastErrno("seek");
  if (withFaults) {
    WriteContent(fd, bytes);
  } else {
    WriteOrRaise(fd, bytes);
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) RaiseLastErrno("truncate");
  if ((withFaults ? Sync(fd) : ::fsync(fd)) != 0) RaiseLastErrno("sync");
}

// Where no temporary file can take the old one's place without losing
// something (the directory refuses new files, other names link to the file,
// its owner could not be kept), the file itself is rewritten. Its old bytes
// are kept until the new ones are on the disk and are written back when
// anything fails, before the error is raised.
void RewriteInPlace(const std::string& target, std::string_view bytes) {
  FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) RaiseLastErrno("open " + target, ErrorCause::kReadOnlyFile);
  const std::string old = ReadAll(file.Get(), target);
  try {
    Overwrite(file.Get(), bytes, true);
    if (injectedMidway) injectedMidway();
    if (!file.Close()) RaiseLastErrno("close " + target);
  } catch (const RunTimeError&) {
    FileDescriptor again(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    try {
      if (again.Get() >= 0) Overwrite(again.Get(), old, false);
    } catch (const RunTimeError&) {
      // The first failure is the one to report.
    }
    throw;
  }
}

// Gives the temporary file the old file's owner; only root may hand a file
// to someone else.
bool KeepsOwner(int fd, const struct stat& old) {
  if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return true;
  return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Gives the temporary file the old file's extended attributes, its access
// control list among them (set after the mode, whose group bits it makes its
// mask again); false when one of them cannot be kept.
bool KeepsExtendedAttributes(const std::string& target, int fd) {
  const ssize_t listSize = ::listxattr(target.c_str(), nullptr, 0);
  if (listSize <= 0) return listSize == 0 || errno == ENOTSUP;
  std::vector<char> names(static_cast<std::size_t>(listSize));
  const ssize_t listed = ::listxattr(target.c_str(), names.data(), names.size());
  if (listed < 0) return false;
  for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t valueSize = ::getxattr(target.c_str(), name, nullptr, 0);
    if (valueSize < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(valueSize));
    const ssize_t got = ::getxattr(target.c_str(), name, value.data(), value.size());
    if (got < 0 || ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
      return false;
  }
  return true;
}

}  // namespace

std::string ReadFileStart(const std::string& path, std::size_t limit) {
  // Without blocking: a FIFO or a device would wait for ever.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) RaiseLastErrno("open " + path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) RaiseLastErrno("stat " + path);
  if (S_ISDIR(info.st_mode)) RaiseError(kPathFileAccessError, path + " is a directory");
  if (!S_ISREG(info.st_mode)) RaiseError(kPathFileAccessError, path + " is not a regular file");
  return ReadAll(file.Get(), path, limit);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string target = TargetOf(path);
  // A signal that comes while another save is awaited ends the program at once.
  const SaveLock lock(target);
  // Before the temporary file, so that it goes after it.
  const HeldBackSignals heldBack;
  struct stat old {};
  bool exists = false;
  const mode_t mode = CheckedMode(target, old, exists);
  const PathParts parts = SplitPath(target);
  const std::string directory = parts.directory.empty() ? "./" : std::string(parts.directory);
  RemoveStaleTemporaries(directory, parts.name);

  if (exists && old.st_nlink > 1) return RewriteInPlace(target, bytes);
  std::optional<TemporaryFile> temporary = TemporaryFile::Create(directory, parts.name);
  if (!temporary) {
    const int error = errno;
    if (exists) return RewriteInPlace(target, bytes);
    RaiseErrno(error, "create " + TemporaryPattern(directory, parts.name),
               ErrorCause::kDirectoryRefuses);
  }
  const int fd = temporary->File().Get();
  if (exists && !KeepsOwner(fd, old)) {
    temporary.reset();
    return RewriteInPlace(target, bytes);
  }
  if (::fchmod(fd, mode) != 0) RaiseLastErrno("chmod " + temporary->Path());
  if (exists && !KeepsExtendedAttributes(target, fd)) {
    temporary.reset();
    return RewriteInPlace(target, bytes);
  }
  WriteContent(fd, bytes);
  if (Sync(fd) != 0) RaiseLastErrno("sync " + temporary->Path());
  if (!temporary->File().Close()) RaiseLastErrno("close " + temporary->Path());
  if (injectedMidway) injectedMidway();
  if (FaultAt(ReplaceStep::kRename))
    RaiseErrno(injectedFault->errnoValue, "rename", ErrorCause::kDirectoryRefuses);
  if (::rename(temporary->Path().c_str(), target.c_str()) != 0)
    RaiseLastErrno("rename " + temporary->Path() + " to " + target, ErrorCause::kDirectoryRefuses);
  temporary->Keep();
  SyncDirectory(directory);
}

void InjectReplaceFault(std::optional<ReplaceFault> fault) {
  injectedFault = fault;
}

void InjectNewFilesRefused(bool refused) {
  newFilesRefused = refused;
}

void InjectReplaceMidway(std::function<void()> action) {
  injectedMidway = std::move(action);
}

}  // namespace tivro::os
