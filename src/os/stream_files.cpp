/*
 * Reads whole inputs into memory up to a limit, and writes output either straight to a descriptor
 * or by replacing a file. Both readers open their input differently and then share ReadOpened,
 * which checks the file's kind before it reads. WriteOutput tries the standard streams first, then
 * an existing device or pipe, and leaves the rest to ReplaceFile.
 */
#include "os/stream_files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/runtime_error.h"
#include "os/dos_file_io.h"
#include "os/file_descriptor.h"

namespace tivro::os {
namespace {

[[noreturn]] void RaiseReason(int errnoValue) {
  RaiseError(ErrorNumberForErrno(errnoValue), std::strerror(errnoValue));
}

void WriteOrRaise(int fd, std::string_view bytes) {
  if (const int error = WriteAll(fd, bytes); error != 0) RaiseReason(error);
}

// A path that names something other than a regular file (or nothing yet).
bool IsStreamPath(const std::string& name) {
  struct stat status {};
  // A path that stat cannot resolve, or a directory, gives false, so WriteOutput hands it to
  // ReplaceFile.
  return ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

int StandardStream(const std::string& name) {
  if (name == kStandardStream || name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  return -1;
}

}  // namespace

InputTooLarge::InputTooLarge(std::size_t limit)
    : std::runtime_error(fmt::format("more than {} bytes", limit)) {}

namespace {

// What an open input holds, at most `limit`. A directory is refused, and
// unless `streams` so is anything but a regular file.
std::string ReadOpened(const FileDescriptor& file, std::size_t limit, bool streams) {
  // errno still comes from the caller's open, so nothing that may change it can go before this
  // check.
  if (file.Get() < 0) RaiseReason(errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) RaiseReason(errno);
  if (S_ISDIR(status.st_mode)) RaiseReason(EISDIR);
  if (!streams && !S_ISREG(status.st_mode)) RaiseError(kPathFileAccessError, "not a regular file");
  std::string bytes;
  // With a limit of 4 this asks for 5 bytes: 4 read pass, 5 throw InputTooLarge.
  if (const int error = ReadAtMost(file.Get(), limit + 1, bytes); error != 0) RaiseReason(error);
  if (bytes.size() > limit) throw InputTooLarge(limit);
  return bytes;
}

}  // namespace

std::string ReadInput(const std::string& name, std::size_t limit) {
  const bool standard = name == kStandardStream;
  const FileDescriptor file(standard ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC),
                            !standard);
  return ReadOpened(file, limit, true);
}

std::string ReadRegularFile(const std::string& name, std::size_t limit) {
  const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC),
                            true);
  return ReadOpened(file, limit, false);
}

bool IsStreamOutput(const std::string& name) {
  return StandardStream(name) >= 0 || IsStreamPath(name);
}

void WriteOutput(const std::string& name, std::string_view bytes) {
  if (const int standard = StandardStream(name); standard >= 0) {
    // Text still in stdio buffers must go out first, as the write below bypasses them and would
    // overtake it.
    std::fflush(nullptr);
    WriteOrRaise(standard, bytes);
    return;
  }
  if (!IsStreamPath(name)) {
    ReplaceFile(name, bytes);
    return;
  }
  FileDescriptor device(::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY), true);
  if (device.Get() < 0) RaiseReason(errno);
  WriteOrRaise(device.Get(), bytes);
  // Closed by hand because an error may surface only at the close, and a destructor could not
  // raise it.
  if (!device.Close()) RaiseReason(errno);
}

}  // namespace tivro::os
