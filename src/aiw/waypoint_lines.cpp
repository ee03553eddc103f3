/*
 * Cuts the value text out of galpha lines and reads the integers of ptrs lines, both by moving a
 * view or an index over the caller's bytes without copying them.
 */
#include "aiw/waypoint_lines.h"

#include "text/char_class.h"

namespace vantrel {
namespace {

// Reads one "%d" at `*pos`.
bool ReadInteger(std::string_view line, std::size_t* pos, std::int32_t* value) {
  std::size_t i = SkipSpace(line, *pos);
  bool negative = false;
  // At most one sign is taken, so "+-0" fails at the digit test.
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  if (i == line.size() || !IsDigit(line[i])) return false;
  std::uint32_t magnitude = 0;
  while (i < line.size() && IsDigit(line[i])) {
    magnitude = magnitude * 10u + static_cast<std::uint32_t>(line[i] - '0');
    ++i;
  }
  // Unsigned negation wraps, so "-2147483649" ends as 2147483647 without signed overflow.
  if (negative) magnitude = 0u - magnitude;
  *value = static_cast<std::int32_t>(magnitude);
  *pos = i;
  return true;
}

}  // namespace

bool TakeGalphaValue(std::string_view galpha_line, std::string_view* value) {
  std::string_view text = galpha_line;
  std::size_t open = text.find('(');
  if (open != std::string_view::npos) text.remove_prefix(open + 1);
  std::size_t close = text.find(')');
  if (close == std::string_view::npos || close == 0) return false;
  *value = text.substr(0, close);
  return true;
}

bool ReadPtrsIntegers(std::string_view line, std::array<std::int32_t, 4>* values) {
  // The key is skipped unchecked: the caller must have matched it.
  std::size_t pos = kPtrsKey.size();
  for (std::size_t n = 0; n < values->size(); ++n) {
    if (n > 0) {
      if (pos == line.size() || line[pos] != ',') return false;
      ++pos;
    }
    if (!ReadInteger(line, &pos, &(*values)[n])) return false;
  }
  return true;
}

}  // namespace vantrel
