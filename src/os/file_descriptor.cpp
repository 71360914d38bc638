/*
 * Carries POSIX reads and writes on across short transfers and signals, and closes an owned
 * descriptor at the end of its scope.
 */
#include "os/file_descriptor.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace tivro::os {

FileDescriptor::~FileDescriptor() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::Close() {
  // Cleared even if the close fails: Linux frees the number all the same, and the destructor could
  // hit a descriptor opened since.
  owned_ = false;
  return ::close(fd_) == 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

int ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
  char buffer[8192];
  while (bytes.size() < limit) {
    // Never asks for more than is missing: with a limit of 10000, 8192 bytes and then 1808.
    const ssize_t count = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace tivro::os
