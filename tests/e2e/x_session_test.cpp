// The end-to-end tests' polling, where one look can take longer than the limit.
#include "e2e/x_session.h"

#include <gtest/gtest.h>

namespace tivro::testing {
namespace {

TEST(WaitUntil, TheLastLookBeginsOnceTheTimeIsUp) {
  int looks = 0;
  // What is looked for comes as the first look begins; that look ends past the limit.
  const auto slowLook = [&] {
    std::this_thread::sleep_for(300ms);
    return ++looks > 1;
  };
  EXPECT_TRUE(WaitUntil(slowLook, 200ms));
  EXPECT_EQ(looks, 2);
  EXPECT_FALSE(WaitUntil([] { return false; }, 30ms));
}

}  // namespace
}  // namespace tivro::testing
