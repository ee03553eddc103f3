#include "aiw/value_number.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "text/char_class.h"

namespace vantrel {
namespace {

// The parts of the value number at the start of a text, as positions in it.
struct ValueNumberParts {
  std::size_t digits_end = 0;    // the digits before the point: [0, digits_end)
  std::size_t fraction = 0;      // the digits after the point: [fraction, fraction_end)
  std::size_t fraction_end = 0;  // equals `fraction` when there are none
  std::size_t exponent = 0;      // the exponent letter, or `length` when there is none
  std::size_t length = 0;        // the whole number; 0 when the text begins with no digit
};

// The one reading of the value-number grammar: digits, then optionally "."
// and digits, then optionally an exponent letter ("e", "E", "d" or "D"), an
// optional sign and at least one digit.
ValueNumberParts ScanValueNumber(std::string_view text) {
  ValueNumberParts parts;
  parts.digits_end = SkipDigits(text, 0);
  if (parts.digits_end == 0) return parts;
  std::size_t i = parts.digits_end;
  if (i < text.size() && text[i] == '.') ++i;
  parts.fraction = i;
  parts.fraction_end = i = SkipDigits(text, i);
  parts.exponent = i;
  if (i < text.size()) {
    const char letter = text[i];
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
      std::size_t j = i + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      const std::size_t digits_end = SkipDigits(text, j);
      if (digits_end > j) i = digits_end;
    }
  }
  parts.length = i;
  return parts;
}

// The exponent of a number the parts describe, saturated far beyond any
// double's range.
long long Exponent(std::string_view number, const ValueNumberParts& parts) {
  if (parts.exponent == parts.length) return 0;
  std::size_t i = parts.exponent + 1;
  const bool negative = number[i] == '-';
  if (number[i] == '+' || number[i] == '-') ++i;
  long long exponent = 0;
  for (; i < parts.length; ++i) {
    if (exponent < 1000000000) exponent = exponent * 10 + (number[i] - '0');
  }
  return negative ? -exponent : exponent;
}

// The decimal exponent of the first nonzero digit of a number too large or
// too small for a double, enough to tell the two apart: positive means it
// overflowed, anything else that it underflowed.
long long RoughMagnitude(std::string_view number, const ValueNumberParts& parts) {
  long long magnitude = 0;
  std::size_t first = 0;
  while (first < parts.digits_end && number[first] == '0') ++first;
  if (first < parts.digits_end) {
    magnitude = static_cast<long long>(parts.digits_end - first);
  } else {
    std::size_t i = parts.fraction;
    while (i < parts.fraction_end && number[i] == '0') ++i;
    magnitude = -static_cast<long long>(i - parts.fraction);
  }
  return magnitude + Exponent(number, parts);
}

// The nearest double to the number the parts describe.
double NearestDouble(std::string_view number, const ValueNumberParts& parts) {
  // from_chars knows only "e" as the exponent letter.
  std::string spelled;
  if (parts.exponent < parts.length && number[parts.exponent] != 'e') {
    spelled.assign(number.substr(0, parts.length));
    spelled[parts.exponent] = 'e';
    number = spelled;
  }
  double wide = 0.0;
  const char* end = number.data() + parts.length;
  if (std::from_chars(number.data(), end, wide, std::chars_format::general).ec ==
      std::errc::result_out_of_range) {
    wide = RoughMagnitude(number, parts) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return wide;
}

}  // namespace

std::size_t ValueNumberLength(std::string_view text) { return ScanValueNumber(text).length; }

double NearestDouble(std::string_view number) {
  return NearestDouble(number, ScanValueNumber(number));
}

bool ParseValueNumber(std::string_view text, float* value) {
  const ValueNumberParts parts = ScanValueNumber(text);
  if (parts.length == 0) return false;
  *value = static_cast<float>(NearestDouble(text, parts));
  return true;
}

bool ParseValueLine(std::string_view line, float* value) {
  return ParseValueNumber(line.substr(SkipSpace(line, 0)), value);
}

}  // namespace vantrel
