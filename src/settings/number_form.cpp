#include "settings/number_form.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/runtime_error.h"

namespace tivro {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t DigitsFrom(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

// The number at the start of text in the form the C library reads: only the
// syntax above is handed on, so hex, "inf" and "nan" never get through.
std::string CLibraryForm(std::string_view text) {
  std::string number(text.substr(0, NumberLength(text)));
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'e';
  }
  return number;
}

[[noreturn]] void RaiseOverflow(std::string_view text) {
  RaiseError(kOverflow, fmt::format("number {}", text));
}

// The number text begins with, by one conversion of the C library.
template <typename Convert>
auto Converted(std::string_view text, Convert convert) -> decltype(convert("")) {
  const std::string number = CLibraryForm(text);
  if (number.empty()) return 0;
  const auto value = convert(number.c_str());
  if (std::isinf(value)) RaiseOverflow(number);
  return value;
}

// The written form without its leading blank, as the reader takes it.
std::string_view AsRead(const std::string& written) {
  return std::string_view(written).substr(written.front() == ' ' ? 1 : 0);
}

}  // namespace

float SavedReal(float value) {
  return ParseReal(AsRead(FormatReal(value)));
}

double SavedDouble(double value) {
  return ParseDouble(AsRead(FormatDouble(value)));
}

std::string FormatNumber(double value, int significantDigits) {
  if (!std::isfinite(value)) RaiseError(kOverflow, "a number that is not finite");
  if (value == 0) return " 0 ";
  // "%.*e" rounds the exact binary value: "d.ddddddde+XX".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, std::fabs(value));
  const std::string_view scientific(buffer);
  const std::size_t e = scientific.find('e');
  // Near the largest double, rounding up would write a number no load can
  // hold; rounding down keeps it readable. (No float rounds that far at 7 digits.)
  if (std::isinf(std::strtod(buffer, nullptr))) --buffer[e - 1];
  std::string digits(1, scientific[0]);
  if (e > 2) digits += scientific.substr(2, e - 2);
  const int exponent = std::atoi(buffer + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const int n = static_cast<int>(digits.size());
  const int k = exponent - (n - 1);  // value = digits * 10^k
  std::string text = value < 0 ? "-" : " ";
  if (k >= 0 && n + k <= significantDigits) {
    text += digits;
    text.append(static_cast<std::size_t>(k), '0');
  } else if (k < 0 && -k <= significantDigits) {
    const int before = n + k;  // digits in front of the point
    if (before <= 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-before), '0');
      text += digits;
    } else {
      text.append(digits, 0, static_cast<std::size_t>(before));
      text += '.';
      text.append(digits, static_cast<std::size_t>(before));
    }
  } else {
    text += digits[0];
    if (n > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += fmt::format("E{}{}", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  text += ' ';
  return text;
}

std::size_t NumberLength(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  const std::size_t whole = DigitsFrom(text, pos);
  pos += whole;
  std::size_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    fraction = DigitsFrom(text, pos + 1);
    pos += 1 + fraction;
  }
  if (whole + fraction == 0) return 0;
  if (pos < text.size() &&
      (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    std::size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t digits = DigitsFrom(text, exponent);
    if (digits > 0) pos = exponent + digits;
  }
  return pos;
}

float ParseReal(std::string_view text) {
  return Converted(text, [](const char* number) { return std::strtof(number, nullptr); });
}

double ParseDouble(std::string_view text) {
  return Converted(text, [](const char* number) { return std::strtod(number, nullptr); });
}

std::int16_t ParseInteger(std::string_view text) {
  const double rounded = std::nearbyint(ParseDouble(text));
  if (rounded < std::numeric_limits<std::int16_t>::min() ||
      rounded > std::numeric_limits<std::int16_t>::max()) {
    RaiseOverflow(text);
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace tivro
