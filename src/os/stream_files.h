// Files as the shell tools take them: "-" is standard input or output, and an
// output that is a device or a pipe (a terminal, /dev/stdout, /dev/null) is
// written as it is instead of being replaced like a file.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tivro::os {

inline constexpr std::string_view kStandardStream = "-";

// An input past its bound. It is found after reading one byte more than the
// bound, so an endless input is refused at once and in bounded memory.
class InputTooLarge : public std::runtime_error {
 public:
  explicit InputTooLarge(std::size_t limit);
};

// The bytes of the named file, or of standard input for "-", at most `limit`.
// Failures are run-time errors whose detail is the system's reason alone
// (the caller names the file).
std::string ReadInput(const std::string& name, std::size_t limit);

// The bytes of the named regular file, at most `limit`, as ReadInput reads
// them; the file is opened without waiting, so that anything else (a
// directory, a FIFO, a device) is refused at once: Path/file access error (75).
std::string ReadRegularFile(const std::string& name, std::size_t limit);

// Whether WriteOutput writes the name as a stream rather than a file.
bool IsStreamOutput(const std::string& name);

// Writes the bytes to standard output for "-", to /dev/stdout or /dev/stderr
// as those streams, to a device or pipe as it is, and into any other path
// through ReplaceFile, so that a failure leaves the old file.
void WriteOutput(const std::string& name, std::string_view bytes);

}  // namespace tivro::os
