#include "services/platform/dos_file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "services/platform/dos_files.h"
#include "services/runtime_error.h"

namespace tivro::pc {
namespace {

std::optional<ReplaceFault> injectedFault;
std::function<void()> injectedMidway;

bool FaultAt(ReplaceStep step) {
  return injectedFault && injectedFault->step == step;
}

[[noreturn]] void RaiseLastErrno(const std::string& what) {
  RaiseErrno(errno, what);
}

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

// A file descriptor that is closed when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, reporting a failure of the close (a late write error).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The temporary file until it has been renamed over the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string directory, std::string_view name)
      : path_(directory + "." + std::string(name) + ".XXXXXX"),
        file_(::mkostemp(path_.data(), O_CLOEXEC)) {
    if (file_.Get() < 0) RaiseLastErrno("create " + path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  OpenFile& File() { return file_; }
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  OpenFile file_;
  bool kept_ = false;
};

void WriteAll(int fd, std::string_view bytes) {
  std::size_t limit = bytes.size();
  if (FaultAt(ReplaceStep::kWrite)) limit = std::min(limit, injectedFault->afterBytes);
  std::size_t written = 0;
  while (written < limit) {
    const ssize_t count = ::write(fd, bytes.data() + written, limit - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) RaiseLastErrno("write");
    written += static_cast<std::size_t>(count);
  }
  if (written < bytes.size()) RaiseErrno(injectedFault->errnoValue, "write");
}

// The file a path names: a symbolic link is followed, so the file it points
// to gets the new content and the link stays.
std::string TargetOf(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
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
  if ((old.st_mode & 0222) == 0) RaiseError(kPermissionDenied, target + " is read-only");
  if (::access(target.c_str(), W_OK) != 0) RaiseLastErrno("write " + target);
  return old.st_mode & 07777;
}

void SyncDirectory(const std::string& directory) {
  OpenFile dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new content is in place by now; only a real I/O error is worth a report.
  if (dir.Get() >= 0 && ::fsync(dir.Get()) != 0 && errno == EIO)
    RaiseLastErrno("sync " + directory);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) RaiseLastErrno("open " + path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) RaiseLastErrno("stat " + path);
  if (S_ISDIR(info.st_mode)) RaiseError(kPathFileAccessError, path + " is a directory");
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) RaiseLastErrno("read " + path);
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return bytes;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  // First of all, so that it goes last: after the temporary file is gone.
  const HeldBackSignals heldBack;
  const std::string target = TargetOf(path);
  struct stat old {};
  bool exists = false;
  const mode_t mode = CheckedMode(target, old, exists);
  const PathParts parts = SplitPath(target);
  const std::string directory = parts.directory.empty() ? "./" : std::string(parts.directory);

  TemporaryFile temporary(directory, parts.name);
  const int fd = temporary.File().Get();
  if (::fchmod(fd, mode) != 0) RaiseLastErrno("chmod " + temporary.Path());
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Only root may hand the file back to its owner; others keep it as theirs.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
  }
  WriteAll(fd, bytes);
  if (FaultAt(ReplaceStep::kSync)) RaiseErrno(injectedFault->errnoValue, "sync");
  if (::fsync(fd) != 0) RaiseLastErrno("sync " + temporary.Path());
  if (!temporary.File().Close()) RaiseLastErrno("close " + temporary.Path());
  if (injectedMidway) injectedMidway();
  if (FaultAt(ReplaceStep::kRename)) RaiseErrno(injectedFault->errnoValue, "rename");
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) RaiseLastErrno("rename " + target);
  temporary.Keep();
  SyncDirectory(directory);
}

void InjectReplaceFault(std::optional<ReplaceFault> fault) {
  injectedFault = fault;
}

void InjectReplaceMidway(std::function<void()> action) {
  injectedMidway = std::move(action);
}

}  // namespace tivro::pc
