/*
 * Checks how a machine turns buffered keys into strings, seconds into clock ticks and a tone into
 * a host event.
 */
#include <gtest/gtest.h>

#include "kit/kit_services.h"
#include "support/null_host.h"

namespace tivro {
namespace {

TEST(Machine, ReadsKeysAsOneCharacterOrNulAndScanCode) {
  testing::NullMachine pc;
  auto& keyboard = pc.machine.Keyboard();
  keyboard.Push({'S', 31});
  keyboard.Push({0, 59});
  keyboard.Push({27, 1});
  EXPECT_EQ(pc.machine.ReadKey(), "S");
  // Character 0 yields two bytes, NUL and the scan code, here 59, which is ';'. The length 2 keeps
  // the NUL from ending the string.
  EXPECT_EQ(pc.machine.ReadKey(), std::string("\0;", 2));
  EXPECT_EQ(pc.machine.ReadKey(), "\x1B");
  EXPECT_EQ(pc.machine.ReadKey(), "");
  keyboard.Push({'a', 0});
  keyboard.Push({'b', 0});
  FlushKeyboard();
  EXPECT_EQ(pc.machine.ReadKey(), "");
}

TEST(Machine, WaitsInClockTicks) {
  struct Case {
    double seconds;
    std::uint32_t ticks;
  };
  // At 18.2 ticks a second, 0.3 s is 5.46 ticks and waits 5; zero and negative times wait none.
  const Case cases[] = {{0.3, 5}, {0.5, 9}, {1 / 18.2, 1}, {1.0, 18}, {0.0, 0}, {-1.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    testing::NullMachine pc;
    pc.machine.Wait(c.seconds);
    EXPECT_EQ(pc.machine.Ticks(), c.ticks);
  }
}

TEST(Machine, ToneIsRecordedWithFrequencyAndTicks) {
  testing::NullMachine pc;
  pc.machine.Tone(100, 1);
  ASSERT_EQ(pc.host.events.size(), 1u);
  EXPECT_EQ(pc.host.events[0], (nlohmann::json{{"ev", "tone"}, {"hz", 100}, {"ticks", 1}}));
  EXPECT_EQ(pc.host.ticks, 0u);  // started, not waited for
}

}  // namespace
}  // namespace tivro
