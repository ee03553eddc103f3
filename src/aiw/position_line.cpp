#include "aiw/position_line.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "text/case_fold.h"
#include "text/char_class.h"

namespace vantrel {
namespace {

// The exact powers of ten a double holds.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number as read, before it is converted.
struct NumberParts {
  std::size_t length = 0;  // 0: no number
  bool negative = false;
  std::uint64_t mantissa = 0;  // its digits, while there are at most 15
  int significant = 0;         // digits after the leading zeros
  int exponent = 0;            // of ten, the fraction's digits included
  bool long_exponent = false;  // more than three exponent digits
};

// Reads the digits at `*i` into `parts`; `fraction` for those after the
// point. Returns how many there were.
std::size_t ReadDigits(std::string_view text, std::size_t* i, bool fraction, NumberParts* parts) {
  const std::size_t start = *i;
  for (; *i < text.size() && IsDigit(text[*i]); ++*i) {
    if (parts->mantissa != 0 || text[*i] != '0') ++parts->significant;
    if (parts->significant <= 15) {
      parts->mantissa = parts->mantissa * 10 + static_cast<std::uint64_t>(text[*i] - '0');
      if (fraction) --parts->exponent;
    } else if (!fraction) {
      ++parts->exponent;  // a whole digit beyond those kept
    }
  }
  return *i - start;
}

// Reads the optional exponent at `i` into `parts`; returns the end of it.
std::size_t ReadExponent(std::string_view text, std::size_t i, NumberParts* parts) {
  if (i >= text.size() || (FoldByte(text[i]) != 'e' && FoldByte(text[i]) != 'd')) return i;
  std::size_t e = i + 1;
  const bool minus = e < text.size() && text[e] == '-';
  if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
  int value = 0;
  const std::size_t digits = e;
  for (; e < text.size() && IsDigit(text[e]); ++e) {
    if (e - digits < 4) value = value * 10 + (text[e] - '0');
  }
  if (e == digits) return i;  // a letter without digits is not part of it
  parts->long_exponent = e - digits > 3;
  parts->exponent += minus ? -value : value;
  return e;
}

// Reads the number at the start of `text` in one pass.
NumberParts ReadNumber(std::string_view text) {
  NumberParts parts;
  std::size_t i = 0;
  parts.negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool has_whole = ReadDigits(text, &i, false, &parts) > 0;
  bool has_fraction = false;
  if (i < text.size() && text[i] == '.') {
    std::size_t after = i + 1;
    has_fraction = ReadDigits(text, &after, true, &parts) > 0;
    if (has_whole || has_fraction) i = after;
  }
  if (!has_whole && !has_fraction) return NumberParts();
  parts.length = ReadExponent(text, i, &parts);
  return parts;
}

// The value of a number: at most 15 significant digits and a small
// exponent take one exact division or multiplication, which rounds
// correctly; any other takes the general conversion. False when it lies
// beyond the range of a double.
bool ToDouble(std::string_view number, const NumberParts& parts, double* value) {
  if (parts.significant <= 15 && !parts.long_exponent && parts.exponent >= -22 &&
      parts.exponent <= 22) {
    const double m = static_cast<double>(parts.mantissa);
    *value =
        parts.exponent < 0 ? m / kPowersOfTen[-parts.exponent] : m * kPowersOfTen[parts.exponent];
    if (parts.negative) *value = -*value;
    return true;
  }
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
    const NumberParts parts = ReadNumber(line.substr(i));
    if (parts.length == 0) return false;
    if (!ToDouble(line.substr(i, parts.length), parts, coordinates[n])) return false;
    if (std::fabs(*coordinates[n]) > std::numeric_limits<float>::max()) return false;
    i += parts.length;
  }
  return true;
}

}  // namespace vantrel
