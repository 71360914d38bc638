#include "base/runtime_error.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace tivro {
namespace {

struct ErrorEntry {
  int number;
  std::string_view meaning;
};

// Searched from the top by ErrorMeaning; a number without an entry here still works but reads as
// "unprintable error".
constexpr ErrorEntry kErrors[] = {
    {kIllegalFunctionCall, "illegal function call"},
    {kOverflow, "overflow"},
    {kOutOfMemory, "out of memory"},
    {kSubscriptOutOfRange, "subscript out of range"},
    {kBadFileNumber, "bad file name or number"},
    {kFileNotFound, "file not found"},
    {kBadFileMode, "bad file mode"},
    {kFileAlreadyOpen, "file already open"},
    {kDeviceIoError, "device I/O error"},
    {kFileAlreadyExists, "file already exists"},
    {kDiskFull, "disk full"},
    {kInputPastEnd, "input past the end of the file"},
    {kBadFileName, "bad file name"},
    {kTooManyFiles, "too many files"},
    {kDeviceUnavailable, "device unavailable"},
    {kPermissionDenied, "permission denied"},
    {kDiskNotReady, "disk not ready"},
    {kPathFileAccessError, "path/file access error"},
    {kPathNotFound, "path not found"},
};

// Number 53 with the detail "a.txt" gives "error 53: file not found (a.txt)"; an empty detail
// leaves out the brackets.
std::string Describe(int number, const std::string& detail) {
  std::string text = fmt::format("error {}: {}", number, ErrorMeaning(number));
  if (!detail.empty()) text += fmt::format(" ({})", detail);
  return text;
}

// The errno values that say why a write failed.
ErrorCause CauseOfErrno(int errnoValue, ErrorCause deniedCause) {
  switch (errnoValue) {
    case EROFS:
      return ErrorCause::kReadOnlyDisk;
    case ENOSPC:
    case EDQUOT:
      return ErrorCause::kDiskFull;
    case EACCES:
    case EPERM:
      return deniedCause;
    default:
      return ErrorCause::kUnknown;
  }
}

}  // namespace

RunTimeError::RunTimeError(int number, const std::string& detail, ErrorCause cause)
    : std::runtime_error(Describe(number, detail)), number_(number), cause_(cause) {}

std::string_view CauseName(ErrorCause cause) {
  switch (cause) {
    case ErrorCause::kSavedByAnother:
      return "saved-by-another";
    case ErrorCause::kReadOnlyFile:
      return "read-only-file";
    case ErrorCause::kReadOnlyDisk:
      return "read-only-disk";
    case ErrorCause::kDirectoryRefuses:
      return "directory-refuses";
    case ErrorCause::kDiskFull:
      return "disk-full";
    case ErrorCause::kUnknown:
      break;
  }
  return "unknown";
}

std::string_view ErrorMeaning(int number) {
  for (const auto& entry : kErrors) {
    if (entry.number == number) return entry.meaning;
  }
  return "unprintable error";
}

// Several errno values share one number, so the translation cannot be reversed; RaiseErrno
// therefore adds the system's own text to the detail. Values not listed count as a device I/O
// error.
int ErrorNumberForErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EISDIR:
      return kPathFileAccessError;
    case EEXIST:
      return kFileAlreadyExists;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      return kDeviceIoError;
  }
}

void RaiseError(int number, const std::string& detail, ErrorCause cause) {
  throw RunTimeError(number, detail, cause);
}

void RaiseErrno(int errnoValue, const std::string& what, ErrorCause deniedCause) {
  RaiseError(ErrorNumberForErrno(errnoValue),
             fmt::format("{}: {}", what, std::strerror(errnoValue)),
             CauseOfErrno(errnoValue, deniedCause));
}

}  // namespace tivro
