#include "galpha/value_number.h"

#include <charconv>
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

bool ParseValueNumber(std::string_view text, float* value) {
  std::size_t length = ValueNumberLength(text);
  if (length == 0) return false;
  std::string_view number = text.substr(0, length);

  // from_chars knows only "e" as the exponent letter.
  std::string spelled;
  std::size_t letter = number.find_first_of("dD");
  if (letter != std::string_view::npos) {
    spelled.assign(number);
    spelled[letter] = 'e';
    number = spelled;
  }

  double wide = 0.0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), wide,
                                      std::chars_format::general);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    wide = RoughMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  *value = static_cast<float>(wide);
  return true;
}

}  // namespace vantrel
