#ifndef VANTREL_AIW_WAYPOINT_LINES_H_
#define VANTREL_AIW_WAYPOINT_LINES_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "text/case_fold.h"

namespace vantrel {

// The tests that recognise the two kinds of AIW line the tool understands.
// Each takes a line as read and behaves as if run on its folded copy:
// folding changes only letters, and only the keys contain letters.

inline constexpr std::string_view kGalphaKey = "wp_galpha";
inline constexpr std::string_view kPtrsKey = "wp_ptrs=(";

// A galpha line begins with "wp_galpha" (any case); anything may follow.
// This test and the key check of ReadPtrsLine are inline: they run on every
// line of an AIW file.
inline bool IsGalphaLine(std::string_view line) { return StartsWithFolded(line, kGalphaKey); }

// The value text of a galpha line, unfolded: the text after its first "("
// (the whole line when it has none) up to the first ")" of that text. Returns
// false when that text is empty, has no ")" or begins with ")"; the held
// value then stays as it was.
bool TakeGalphaValue(std::string_view galpha_line, std::string_view* value);

// The part of ReadPtrsLine after the key: reads the four integers of a line
// that begins with kPtrsKey.
bool ReadPtrsIntegers(std::string_view line, std::array<std::int32_t, 4>* values);

// Reads "wp_ptrs=(%d,%d,%d,%d)" from the start of the line: literal bytes
// must match exactly (letters in any case), white space is skipped only
// before an integer, an integer is an optional sign and one or more digits
// accumulated modulo 2^32. Returns true when all four integers were read;
// whatever follows them does not matter.
inline bool ReadPtrsLine(std::string_view line, std::array<std::int32_t, 4>* values) {
  return StartsWithFolded(line, kPtrsKey) && ReadPtrsIntegers(line, values);
}

// A ptrs line whose fourth integer is 0: a racing-line waypoint.
inline bool IsRacingLinePtrs(const std::array<std::int32_t, 4>& values) { return values[3] == 0; }

}  // namespace vantrel

#endif  // VANTREL_AIW_WAYPOINT_LINES_H_
