/*
 * Fills the buffer to its fifteen keys and checks that a sixteenth is refused until one is popped,
 * and that a flush empties it.
 */
#include "pc/keyboard_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tivro {
namespace {

TEST(KeyboardBuffer, HoldsFifteenKeysAndFlushes) {
  pc::KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(buffer.Push({static_cast<std::uint8_t>('a' + i), 0}));
  EXPECT_FALSE(buffer.Push({'z', 0}));
  EXPECT_EQ(buffer.Pop()->character, 'a');
  EXPECT_TRUE(buffer.Push({'z', 0}));
  buffer.Flush();
  EXPECT_TRUE(buffer.Empty());
  EXPECT_FALSE(buffer.Pop().has_value());
}

}  // namespace
}  // namespace tivro
