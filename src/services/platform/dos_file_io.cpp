#include "services/platform/dos_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "base/runtime_error.h"
#include "services/platform/dos_files.h"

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

// The temporary files of a replacement are named after the target: a dot,
// the target's name, a dot and six letters or digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

std::string TemporaryPattern(const std::string& directory, std::string_view name) {
  return directory + "." + std::string(name) + std::string(kTemporarySuffix);
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  const std::size_t stem = 1 + name.size() + 1;
  if (entry.size() != stem + kTemporarySuffix.size() - 1 || !entry.starts_with('.') ||
      entry.substr(1, name.size()) != name || entry[stem - 1] != '.') {
    return false;
  }
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save that was killed (SIGKILL, a power cut) leaves its temporary file
// behind; the next one clears it away. Only plain files are removed.
void RemoveLeftoverTemporaries(const std::string& directory, std::string_view name) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const std::string path = directory + entry->d_name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// The temporary file until it has been renamed over the target. Nothing when
// the directory cannot take one.
class TemporaryFile {
 public:
  static std::optional<TemporaryFile> Create(const std::string& directory, std::string_view name) {
    std::string path = TemporaryPattern(directory, name);
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return std::optional<TemporaryFile>(std::in_place, std::move(path), fd);
  }
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), file_(fd) {}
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
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) RaiseLastErrno("write");
    written += static_cast<std::size_t>(count);
  }
}

// The new content; an injected write fault lets only part of it through.
void WriteContent(int fd, std::string_view bytes) {
  if (FaultAt(ReplaceStep::kWrite) && injectedFault->afterBytes < bytes.size()) {
    WriteAll(fd, bytes.substr(0, injectedFault->afterBytes));
    RaiseErrno(injectedFault->errnoValue, "write");
  }
  WriteAll(fd, bytes);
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

std::string ReadAll(int fd, const std::string& path) {
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) RaiseLastErrno("read " + path);
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return bytes;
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

// The file from its first byte on holds exactly these bytes, on the disk.
void Overwrite(int fd, std::string_view bytes, bool withFaults) {
  if (::lseek(fd, 0, SEEK_SET) != 0) RaiseLastErrno("seek");
  if (withFaults) {
    WriteContent(fd, bytes);
  } else {
    WriteAll(fd, bytes);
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
  OpenFile file(::open(target.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) RaiseLastErrno("open " + target);
  const std::string old = ReadAll(file.Get(), target);
  try {
    Overwrite(file.Get(), bytes, true);
    if (injectedMidway) injectedMidway();
    if (!file.Close()) RaiseLastErrno("close " + target);
  } catch (const RunTimeError&) {
    OpenFile again(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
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

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) RaiseLastErrno("open " + path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) RaiseLastErrno("stat " + path);
  if (S_ISDIR(info.st_mode)) RaiseError(kPathFileAccessError, path + " is a directory");
  return ReadAll(file.Get(), path);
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
  RemoveLeftoverTemporaries(directory, parts.name);

  if (exists && old.st_nlink > 1) return RewriteInPlace(target, bytes);
  std::optional<TemporaryFile> temporary = TemporaryFile::Create(directory, parts.name);
  if (!temporary) {
    const int error = errno;
    if (exists) return RewriteInPlace(target, bytes);
    RaiseErrno(error, "create " + TemporaryPattern(directory, parts.name));
  }
  const int fd = temporary->File().Get();
  if (exists && !KeepsOwner(fd, old)) {
    temporary.reset();
    return RewriteInPlace(target, bytes);
  }
  if (::fchmod(fd, mode) != 0) RaiseLastErrno("chmod " + temporary->Path());
  WriteContent(fd, bytes);
  if (Sync(fd) != 0) RaiseLastErrno("sync " + temporary->Path());
  if (!temporary->File().Close()) RaiseLastErrno("close " + temporary->Path());
  if (injectedMidway) injectedMidway();
  if (FaultAt(ReplaceStep::kRename)) RaiseErrno(injectedFault->errnoValue, "rename");
  if (::rename(temporary->Path().c_str(), target.c_str()) != 0) RaiseLastErrno("rename " + target);
  temporary->Keep();
  SyncDirectory(directory);
}

void InjectReplaceFault(std::optional<ReplaceFault> fault) {
  injectedFault = fault;
}

void InjectReplaceMidway(std::function<void()> action) {
  injectedMidway = std::move(action);
}

}  // namespace tivro::pc
