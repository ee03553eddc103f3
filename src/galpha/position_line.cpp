#include "galpha/position_line.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "galpha/case_fold.h"

namespace vantrel {
namespace {

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text, std::size_t i) {
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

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

// Converts a number as NumberLength delimits it, whatever the locale;
// false when it is beyond the range of a double.
bool ToDouble(std::string_view number, double* value) {
  std::string text(number);
  if (text[0] == '+') text.erase(0, 1);
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::from_chars(text.data(), text.data() + text.size(), *value).ec == std::errc();
}

}  // namespace

bool ReadPositionLine(std::string_view line, Position* position) {
  if (!StartsWithFolded(line, kPositionKey)) return false;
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
