/*
 * Tries the code page conversion, the keyboard buffer and the error numbers on their own, with no
 * state shared between the tests.
 */
#include <gtest/gtest.h>

#include "services/cp437.h"
#include "services/platform/keyboard_buffer.h"
#include "services/runtime_error.h"

namespace tivro {
namespace {

TEST(Cp437, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  // Byte 0 is included, so neither direction may stop at a zero byte.
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const auto back = Utf8ToCp437(Cp437ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Cp437, ConvertsUmlautsAndRefusesWhatItCannotHold) {
  EXPECT_EQ(Cp437ToUtf8("\x94"), "ö");
  EXPECT_EQ(Utf8ToCp437("Hauptmenü"), std::optional<std::string>("Hauptmen\x81"));
  EXPECT_FALSE(Utf8ToCp437("€").has_value());
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());  // cut sequence
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndFlushes) {
  pc::KeyboardBuffer buffer;
  // The keys run from a to o. The sixteenth is refused and the oldest stays: taking it out frees
  // the one place that the second z fills.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(buffer.Push({static_cast<std::uint8_t>('a' + i), 0}));
  EXPECT_FALSE(buffer.Push({'z', 0}));
  EXPECT_EQ(buffer.Pop()->character, 'a');
  EXPECT_TRUE(buffer.Push({'z', 0}));
  buffer.Flush();
  EXPECT_TRUE(buffer.Empty());
  EXPECT_FALSE(buffer.Pop().has_value());
}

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
