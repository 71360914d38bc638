#include "pc/held_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/null_host.h"

namespace tivro::pc {
namespace {

// Sixteen keys, a click and a seventeenth: the click waits for the key ahead
// of it, and the key behind it waits for room again.
TEST(HeldInput, AClickWaitsBehindTheKeysAheadOfIt) {
  testing::NullMachine pc;
  HeldInput held;
  for (std::uint8_t letter = 'a'; letter <= 'p'; ++letter) held.Hold(Key{letter, 0});
  held.Hold(MouseAction{PixelPoint{100, 70}, kLeftButton, true});
  held.Hold(Key{'q', 0});

  EXPECT_TRUE(held.Feed(pc.machine));
  EXPECT_EQ(pc.machine.Keyboard().Size(), KeyboardBuffer::kCapacity);
  EXPECT_EQ(pc.machine.Mouse().ButtonBits(), 0);
  EXPECT_FALSE(held.Feed(pc.machine));  // no room yet

  ASSERT_EQ(pc.machine.Keyboard().Pop()->character, 'a');
  EXPECT_TRUE(held.Feed(pc.machine));
  EXPECT_EQ(pc.machine.Mouse().ButtonBits(), kLeftButton);
  EXPECT_EQ(pc.machine.Mouse().X(), 100);
  EXPECT_EQ(pc.machine.Mouse().Y(), 70);
  EXPECT_FALSE(held.Empty());  // the q

  std::string read;
  while (const auto key = pc.machine.Keyboard().Pop()) {
    read += static_cast<char>(key->character);
    held.Feed(pc.machine);
  }
  EXPECT_EQ(read, "bcdefghijklmnopq");
  EXPECT_TRUE(held.Empty());
}

}  // namespace
}  // namespace tivro::pc
