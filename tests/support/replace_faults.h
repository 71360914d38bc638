// The faults a replacement of the data file can meet on its way, each with
// the error number and the cause it must give. A rewrite in place has no rename.
#pragma once

#include <cerrno>

#include "base/runtime_error.h"
#include "os/dos_file_io.h"

namespace tivro::testing {

struct ReplaceFaultCase {
  os::ReplaceFault fault;
  int error;
  ErrorCause cause;
};

inline constexpr ReplaceFaultCase kReplaceFaults[] = {
    {{os::ReplaceStep::kWrite, 0, ENOSPC}, kDiskFull, ErrorCause::kDiskFull},
    {{os::ReplaceStep::kWrite, 100, EDQUOT}, kDiskFull, ErrorCause::kDiskFull},
    {{os::ReplaceStep::kWrite, 1000, EIO}, kDeviceIoError, ErrorCause::kUnknown},
    {{os::ReplaceStep::kSync, 0, EIO}, kDeviceIoError, ErrorCause::kUnknown},
    {{os::ReplaceStep::kSync, 0, ENOSPC}, kDiskFull, ErrorCause::kDiskFull},
    {{os::ReplaceStep::kRename, 0, EACCES}, kPermissionDenied, ErrorCause::kDirectoryRefuses},
    {{os::ReplaceStep::kRename, 0, EROFS}, kPermissionDenied, ErrorCause::kReadOnlyDisk},
    {{os::ReplaceStep::kRename, 0, EIO}, kDeviceIoError, ErrorCause::kUnknown},
};

}  // namespace tivro::testing
