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

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& detail);
  int number() const { return number_; }

 private:
  int number_;
};

// What a number means, in one short English phrase.
std::string_view ErrorMeaning(int number);

// The number for an errno value of a failed file operation.
int ErrorNumberForErrno(int errnoValue);

[[noreturn]] void RaiseError(int number, const std::string& detail = {});
// Raises the error that a failed system call with errnoValue stands for.
[[noreturn]] void RaiseErrno(int errnoValue, const std::string& what);

}  // namespace tivro
