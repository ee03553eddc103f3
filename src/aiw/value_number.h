#ifndef VANTREL_AIW_VALUE_NUMBER_H_
#define VANTREL_AIW_VALUE_NUMBER_H_

#include <cstddef>
#include <string_view>

#include "text/char_class.h"

namespace vantrel {

// The length of the value number at the start of `text`: digits, then
// optionally "." and digits, then optionally an exponent letter ("e", "E",
// "d" or "D"), an optional sign and at least one digit. An exponent letter
// without digits is not part of it. 0 when `text` does not begin with a digit.
std::size_t ValueNumberLength(std::string_view text);

// The nearest double to `number`, a whole value number as ValueNumberLength
// delimits it; infinity when it is too large for a double.
double NearestDouble(std::string_view number);

// Converts the value number at the start of `text` to the nearest double and
// that to the nearest 32-bit float. "." is always the point; no locale is
// consulted. Returns false when `text` does not begin with a digit. A value
// too large for a float comes back as infinity.
bool ParseValueNumber(std::string_view text, float* value);

// A line of a values file as the write-back reads it: the value number
// after the line's leading white space. Returns false for a line that
// begins with no digit after it, which the write-back ignores.
bool ParseValueLine(std::string_view line, float* value);

// Whether ParseValueLine reads a value from `line`. Inline, without reading
// the number: the first usage asks it of every racing-line waypoint (reading
// the number took 4% of the instructions of its run on bench/compare's
// typical file; callgrind, 2026-12-25).
inline bool IsValueLine(std::string_view line) {
  const std::size_t start = SkipSpace(line, 0);
  return start < line.size() && IsDigit(line[start]);
}

}  // namespace vantrel

#endif  // VANTREL_AIW_VALUE_NUMBER_H_
