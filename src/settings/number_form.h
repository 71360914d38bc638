// Numbers in the data file: the text form the writer uses and the conversion
// the reader applies to a number text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tivro {

inline constexpr int kRealDigits = 7;
inline constexpr int kDoubleDigits = 15;

// The written form: the exact value rounded to `significantDigits`, trailing
// zeros dropped, a leading blank or "-", plain or with a point when it fits,
// else with an exponent ("1E+7", "1.5E-8"), and one trailing blank.
// A value that is not finite raises Overflow (6).
std::string FormatNumber(double value, int significantDigits);
inline std::string FormatReal(float value) {
  return FormatNumber(value, kRealDigits);
}
inline std::string FormatDouble(double value) {
  return FormatNumber(value, kDoubleDigits);
}

// The value a save and the next load give back: rounded to the written digits.
float SavedReal(float value);
double SavedDouble(double value);

// How many characters at the start of text form a number: an optional sign,
// digits with an optional point and more digits, then an optional exponent
// (E or D, optional sign, digits). 0 when the text does not begin with one.
std::size_t NumberLength(std::string_view text);

// The number text begins with, 0 when it begins with none. Reals take one
// correctly rounded conversion (not through a double). A number beyond the
// type's range raises Overflow (6).
float ParseReal(std::string_view text);
double ParseDouble(std::string_view text);
// Rounded to the nearest whole number, a tie going to the even one; outside
// -32768..32767 raises Overflow (6).
std::int16_t ParseInteger(std::string_view text);

}  // namespace tivro
