#include "galpha/value_number.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace vantrel {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// The decimal exponent of the first nonzero digit of a number too large or
// too small for a double, enough to tell the two apart: positive means it
// overflowed, anything else that it underflowed.
long long RoughMagnitude(std::string_view number) {
  std::size_t i = 0;
  long long magnitude = 0;
  bool seen_nonzero = false;
  for (; i < number.size() && IsDigit(number[i]); ++i) {
    if (number[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++magnitude;
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && IsDigit(number[i]); ++i) {
      if (seen_nonzero) continue;
      if (number[i] != '0')
        seen_nonzero = true;
      else
        --magnitude;
    }
  }
  if (i < number.size()) {  // the exponent
    ++i;
    bool negative = false;
    if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
    long long exponent = 0;
    for (; i < number.size(); ++i) {
      if (exponent < 1000000000) exponent = exponent * 10 + (number[i] - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

// The nearest double to `number` by Clinger's fast path, when it applies:
// its digits, the point left out, make an integer m below 2^53 and its
// power of ten p is at most 22 either way. Then m and 10^|p| are exact
// doubles and one multiplication or division, rounded to nearest, gives the
// nearest double to the decimal, as from_chars would. The values of a
// values file nearly always take this path.
bool FastNearestDouble(std::string_view number, double* wide) {
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t digits = 0;
  int power = 0;
  std::size_t i = 0;
  bool seen_point = false;
  for (; i < number.size(); ++i) {
    char c = number[i];
    if (c == '.') {
      seen_point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (digits >= kExactLimit) return false;
    if (seen_point) --power;
  }
  if (i < number.size()) {  // the exponent, digits guaranteed by the caller
    ++i;
    bool negative = false;
    if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
    if (number.size() - i > 3) return false;
    int exponent = 0;
    for (; i < number.size(); ++i) exponent = exponent * 10 + (number[i] - '0');
    power += negative ? -exponent : exponent;
  }
  if (power < -22 || power > 22) return false;
  const double m = static_cast<double>(digits);
  *wide = power < 0 ? m / kPowers[-power] : m * kPowers[power];
  return true;
}

}  // namespace

std::size_t ValueNumberLength(std::string_view text) {
  std::size_t i = SkipDigits(text, 0);
  if (i == 0) return 0;
  if (i < text.size() && text[i] == '.') i = SkipDigits(text, i + 1);
  if (i < text.size()) {
    char letter = text[i];
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
      std::size_t j = i + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      std::size_t digits_end = SkipDigits(text, j);
      if (digits_end > j) i = digits_end;
    }
  }
  return i;
}

double NearestDouble(std::string_view number) {
  double wide = 0.0;
  if (FastNearestDouble(number, &wide)) return wide;

  // from_chars knows only "e" as the exponent letter.
  std::string spelled;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (number[i] == 'd' || number[i] == 'D') {
      spelled.assign(number);
      spelled[i] = 'e';
      number = spelled;
      break;
    }
  }
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), wide,
                                      std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    wide = RoughMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return wide;
}

bool ParseValueNumber(std::string_view text, float* value) {
  std::size_t length = ValueNumberLength(text);
  if (length == 0) return false;
  *value = static_cast<float>(NearestDouble(text.substr(0, length)));
  return true;
}

}  // namespace vantrel
