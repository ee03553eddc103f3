#include "galpha/position_line.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "galpha/case_fold.h"
#include "galpha/char_class.h"

namespace vantrel {
namespace {

// The length of the number at the start of `text`, 0 when there is none.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t whole = SkipDigits(text, i);
  const bool has_whole = whole > i;
  i = whole;
  bool has_fraction = false;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = SkipDigits(text, i + 1);
    has_fraction = fraction > i + 1;
    if (has_whole || has_fraction) i = fraction;
  }
  if (!has_whole && !has_fraction) return 0;
  if (i < text.size() && (FoldByte(text[i]) == 'e' || FoldByte(text[i]) == 'd')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t digits = SkipDigits(text, e);
    if (digits > e) i = digits;
  }
  return i;
}

// The exact powers of ten a double holds.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Converts the common numbers, at most 15 digits and a small exponent,
// with one exact division or multiplication, which rounds correctly;
// false for any other, left to the general conversion.
bool ConvertQuickly(std::string_view number, double* value) {
  std::size_t i = 0;
  const bool negative = number[0] == '-';
  if (number[0] == '+' || number[0] == '-') ++i;
  std::uint64_t mantissa = 0;
  int digits = 0;
  int exponent = 0;
  bool point = false;
  for (; i < number.size(); ++i) {
    const char c = number[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    if (mantissa != 0 || c != '0') ++digits;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    if (point) --exponent;
    if (digits > 15) return false;
  }
  if (i < number.size()) {  // the exponent
    ++i;
    const bool minus = number[i] == '-';
    if (number[i] == '+' || number[i] == '-') ++i;
    if (number.size() - i > 3) return false;
    int e = 0;
    for (; i < number.size(); ++i) e = e * 10 + (number[i] - '0');
    exponent += minus ? -e : e;
  }
  if (exponent < -22 || exponent > 22) return false;
  const double m = static_cast<double>(mantissa);
  *value = exponent < 0 ? m / kPowersOfTen[-exponent] : m * kPowersOfTen[exponent];
  if (negative) *value = -*value;
  return true;
}

// Converts a number as NumberLength delimits it, whatever the locale;
// false when it is beyond the range of a double.
bool ToDouble(std::string_view number, double* value) {
  if (ConvertQuickly(number, value)) return true;
  std::string text(number);
  if (text[0] == '+') text.erase(0, 1);
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::from_chars(text.data(), text.data() + text.size(), *value).ec == std::errc();
}

}  // namespace

bool ReadPositionNumbers(std::string_view line, Position* position) {
  double* coordinates[3] = {&position->x, &position->y, &position->z};
  std::size_t i = kPositionKey.size();
  for (int n = 0; n < 3; ++n) {
    if (n > 0) {
      i = SkipSpace(line, i);
      if (i == line.size() || line[i] != ',') return false;
      ++i;
    }
    i = SkipSpace(line, i);
    const std::size_t length = NumberLength(line.substr(i));
    if (length == 0) return false;
    if (!ToDouble(line.substr(i, length), coordinates[n])) return false;
    i += length;
  }
  return true;
}

}  // namespace vantrel
