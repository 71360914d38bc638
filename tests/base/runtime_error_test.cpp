#include "base/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tivro {
namespace {

TEST(RunTimeError, CarriesItsNumberAndMapsErrno) {
  try {
    RaiseErrno(ENOSPC, "write");
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
  }
  EXPECT_EQ(ErrorNumberForErrno(EISDIR), kPathFileAccessError);
  EXPECT_EQ(ErrorMeaning(kInputPastEnd), "input past the end of the file");
}

}  // namespace
}  // namespace tivro
