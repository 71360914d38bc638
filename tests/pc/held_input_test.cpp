#include "pc/held_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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

// "ì" from a terminal whose Alt sets the eighth bit: Alt+L on the setup
// screen, the character in a field (none where the screen cannot show it),
// decided once the keys ahead of it are read.
TEST(HeldInput, AltOrCharacterAsTheScreenTakesKeys) {
  const Key altL{0, 38};
  const Key grave{0x8d, 0};
  const struct {
    bool typing;
    std::optional<Key> character;
    std::optional<Key> read;
  } cases[] = {
      {false, grave, altL},
      {true, grave, grave},
      {true, std::nullopt, std::nullopt},
      {false, std::nullopt, altL},
  };
  for (const auto& c : cases) {
    testing::NullMachine pc;
    HeldInput held;
    held.Hold(Key{'a', 0});
    held.Hold(HeldAltOrCharacter{altL, c.character});
    held.Feed(pc.machine);
    EXPECT_EQ(pc.machine.Keyboard().Size(), 1u);  // the choice waits behind the 'a'
    pc.machine.Notes().SetTyping(c.typing);
    ASSERT_EQ(pc.machine.Keyboard().Pop()->character, 'a');
    held.Feed(pc.machine);
    EXPECT_TRUE(held.Empty());
    const auto read = pc.machine.Keyboard().Pop();
    ASSERT_EQ(read.has_value(), c.read.has_value()) << c.typing;
    if (read) {
      EXPECT_EQ(read->character, c.read->character) << c.typing;
      EXPECT_EQ(read->scan, c.read->scan) << c.typing;
    }
  }
}

}  // namespace
}  // namespace tivro::pc
