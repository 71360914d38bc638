// Run-time errors: every failing operation raises one, carrying its number,
// and the single error handler shows that number.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tivro {

// The numbering is fixed; the handler and the sibling programs' users know it.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,  // argument out of range
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,  // a list entry number outside the list
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,  // a file of the wrong kind
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,  // e.g. a directory where a file is expected
  kPathNotFound = 76,
};

// Why a file could not be written, where the user can do something about it:
// the front end tells the user, the event log names it.
enum class ErrorCause {
  kUnknown,
  kSavedByAnother,    // another program holds the file's save lock
  kReadOnlyFile,      // the file is write-protected (for this user)
  kReadOnlyDisk,      // the file system is mounted read-only
  kDirectoryRefuses,  // the directory takes no new file
  kDiskFull,          // no room left, or the quota is used up
};

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& detail, ErrorCause cause = ErrorCause::kUnknown);
  int number() const { return number_; }
  ErrorCause cause() const { return cause_; }

 private:
  int number_;
  ErrorCause cause_;
};

// What a number means, in one short English phrase.
std::string_view ErrorMeaning(int number);

// The cause's name for logs: "saved-by-another", "read-only-file", ...
std::string_view CauseName(ErrorCause cause);

// The number for an errno value of a failed file operation.
int ErrorNumberForErrno(int errnoValue);

[[noreturn]] void RaiseError(int number, const std::string& detail = {},
                             ErrorCause cause = ErrorCause::kUnknown);
// Raises the error that a failed system call with errnoValue stands for. A
// read-only file system and a full disk are causes of their own; a denied
// access is `deniedCause`, for the caller knows what was denied.
[[noreturn]] void RaiseErrno(int errnoValue, const std::string& what,
                             ErrorCause deniedCause = ErrorCause::kUnknown);

}  // namespace tivro
