/*
 * Checks the conversion between code page 437 and UTF-8 both ways, including input that must be
 * refused.
 */
#include "services/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tivro {
namespace {

TEST(Cp437, RoundTripsEveryByteThroughUtf8) {
  std::string all;
  // An int counter can reach 256 and end the loop; byte 0 takes part as well.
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

}  // namespace
}  // namespace tivro
