/*
 * Checks number text in both directions: floats and doubles as they are written, and text parsed
 * to a float, a double or a 16-bit integer. The writer puts a blank or a minus in front and a
 * blank behind, drops the zero before the point, and turns to an exponent when plain digits do not
 * fit the precision. Parsing uses the numeric start of a text and gives 0 if there is none. Values
 * out of range raise kOverflow.
 */
#include "settings/number_form.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "base/runtime_error.h"
#include "support/error_of.h"

namespace tivro {
namespace {

// Seven places decide between the forms: 1e-7 fits as .0000001, while 1.5e-7 would need eight
// decimals and gets an exponent. Likewise 1234567 stays plain, but 1e7 has eight digits. Negative
// zero loses its sign.
TEST(NumberForm, WritesRealsWithSevenSignificantDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {1.0f, " 1 "},
      {-1.0f, "-1 "},
      {1000.0f, " 1000 "},
      {0.5f, " .5 "},
      {0.05f, " .05 "},
      {2.5f, " 2.5 "},
      {-2.5f, "-2.5 "},
      {0.1f, " .1 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+7 "},
      {1e7f, " 1E+7 "},
      {1.5e-8f, " 1.5E-8 "},
      {1e-7f, " .0000001 "},
      {1.5e-7f, " 1.5E-7 "},
      {0.1234567f, " .1234567 "},
      {123456789.0f, " 1.234568E+8 "},
      {9999999.5f, " 1E+7 "},  // the rounding carries into a new digit
      {FLT_MAX, " 3.402823E+38 "},
      {FLT_TRUE_MIN, " 1.401298E-45 "},
      {-12.25f, "-12.25 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << c.value;
}

// The same rule with fifteen places: 1e-15 still fits as decimals, whereas 1e15 has sixteen digits
// and gets an exponent.
TEST(NumberForm, WritesDoublesWithFifteenSignificantDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, " .1 "},
      {1.0 / 3.0, " .333333333333333 "},
      {123456789012345.0, " 123456789012345 "},
      {1234567890123456.0, " 1.23456789012346E+15 "},
      {1e15, " 1E+15 "},
      {73400320.25, " 73400320.25 "},
      {1e-15, " .000000000000001 "},
      {-1.5e-16, "-1.5E-16 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
}

TEST(NumberForm, SavedValuesAreWhatTheNextLoadGives) {
  // The float nearest to 123456789 is 123456792; it is written as 1.234568E+8, which reads back as
  // 123456800.
  EXPECT_EQ(SavedReal(123456789.0f), 123456800.0f);
  EXPECT_EQ(SavedReal(0.1f), 0.1f);
  EXPECT_EQ(SavedReal(-2.5f), -2.5f);
  EXPECT_EQ(SavedDouble(1.0 / 3.0), 0.333333333333333);
}

TEST(NumberForm, RefusesToWriteWhatIsNotFinite) {
  for (const double value : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    try {
      FormatDouble(value);
      // Reached when nothing was thrown; without it, a formatter that accepts infinity would pass.
      ADD_FAILURE() << value;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), kOverflow);
    }
  }
}

// The length is that of the longest start that forms a number, and the rest is ignored. D serves
// as E, but an exponent without digits is not taken in, so "1E+" has length 1. Hexadecimal, "inf"
// and "nan", which strtod would accept, are not numbers here.
TEST(NumberForm, ReadsOnlyTheNumberSyntax) {
  const struct {
    const char* text;
    std::size_t length;
    double value;
  } cases[] = {
      {"12", 2, 12},    {"-.5", 3, -0.5},    {"+3", 2, 3},  {"5.", 2, 5},  {"1E3", 3, 1000},
      {"1d3", 3, 1000}, {"2.5D-1", 6, 0.25}, {"1E", 1, 1},  {"1E+", 1, 1}, {"12abc", 2, 12},
      {"abc", 0, 0},    {"", 0, 0},          {".", 0, 0},   {"-", 0, 0},   {"0x10", 1, 0},
      {"inf", 0, 0},    {"nan", 0, 0},       {"1,5", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberLength(c.text), c.length) << c.text;
    EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;
  }
}

TEST(NumberForm, ConvertsRealsOnceAndCorrectlyRounded) {
  // Just above the midpoint of 1 and the next float; through a double it would
  // become the midpoint itself and round down to 1.
  EXPECT_EQ(ParseReal("1.00000005960464477539062500000000001"), 1.0000001f);
  // Floats of this size are 8 apart, so the nearest one is 123456792.
  EXPECT_EQ(ParseReal("123456789"), 123456792.0f);
  // This text lies slightly above FLT_MAX but still rounds to it, so it must not count as
  // overflow.
  EXPECT_EQ(ParseReal("3.4028235E+38"), FLT_MAX);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after rounding,
// so 32767.4 passes as 32767, while 32767.6 would be 32768 and overflows. Because -1 is the
// marker, a text that really yields -1 cannot be listed.
TEST(NumberForm, RoundsIntegersToTheNearestAndGuardsTheirRange) {
  const struct {
    const char* text;
    int value;  // -1 marks an overflow
  } cases[] = {{"2.6", 3},      {"2.4", 2},    {"2.5", 2},         {"3.5", 4},
               {"-2.5", -2},    {"-2.6", -3},  {"32767.4", 32767}, {"-32768", -32768},
               {"32767.6", -1}, {"40000", -1}, {"-32768.6", -1},   {"abc", 0}};
  for (const auto& c : cases) {
    if (c.value != -1) {
      EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
      continue;
    }
    try {
      ParseInteger(c.text);
      ADD_FAILURE() << c.text;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), kOverflow) << c.text;
    }
  }
}

// 3.5E+38 is beyond a float yet well within a double, so the limit depends on the target type;
// 1D400 exceeds both.
TEST(NumberForm, RaisesOverflowBeyondTheRange) {
  for (const char* text : {"3.5E+38", "-1E39", "1D400"}) {
    EXPECT_EQ(testing::ErrorOf([&] { ParseReal(text); }), kOverflow) << text;
  }
  EXPECT_EQ(testing::ErrorOf([] { ParseDouble("1E400"); }), kOverflow);
  EXPECT_EQ(ParseDouble("1E300"), 1e300);
}

}  // namespace
}  // namespace tivro
