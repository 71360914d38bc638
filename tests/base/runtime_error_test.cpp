/*
 * Raises one errno as a runtime error and maps another, checking the numbers that come out and the
 * text kept for a number.
 */
#include "base/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/error_of.h"

namespace tivro {
namespace {

TEST(RunTimeError, CarriesItsNumberAndMapsErrno) {
  EXPECT_EQ(testing::ErrorOf([] { RaiseErrno(ENOSPC, "write"); }), 61);
  EXPECT_EQ(ErrorNumberForErrno(EISDIR), kPathFileAccessError);
  EXPECT_EQ(ErrorMeaning(kInputPastEnd), "input past the end of the file");
}

}  // namespace
}  // namespace tivro
