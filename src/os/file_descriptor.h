// A file descriptor held by a scope, and the read and write loops of every
// file reader and writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tivro::os {

// Closes the descriptor when it goes, unless it is not owned (a standard stream).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int Get() const { return fd_; }
  // Closes now; false when the close fails (a late write error).
  bool Close();

 private:
  int fd_;
  bool owned_;
};

// Writes every byte, resuming after an interruption: 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);

// Appends what the descriptor gives to `bytes` until its end or until `bytes`
// holds `limit` bytes, resuming after an interruption: 0, or the errno of the failure.
int ReadAtMost(int fd, std::size_t limit, std::string& bytes);

}  // namespace tivro::os
