#ifndef VANTREL_AIW_POSITION_LINE_H_
#define VANTREL_AIW_POSITION_LINE_H_

#include <string_view>

#include "text/case_fold.h"

namespace vantrel {

// A waypoint's place: x and z across the ground, y its height.
struct Position {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline constexpr std::string_view kPositionKey = "wp_pos=(";

// Reads "wp_pos=(x,y,z" from the start of the line (the key in any case):
// white space may stand before each number and before each ",", and
// whatever follows the third number does not matter. A number is an
// optional sign and digits with an optional fraction, or a fraction alone
// (".5"), with an optional exponent ("e", "E", "d" or "D", an optional sign
// and digits). Returns false when the line does not read so, or when a
// number lies beyond the range of a float, in which a track keeps its
// positions: such a line is no position line.
// Inline: the key is tried on every line of an AIW file.
bool ReadPositionNumbers(std::string_view line, Position* position);
inline bool ReadPositionLine(std::string_view line, Position* position) {
  return StartsWithFolded(line, kPositionKey) && ReadPositionNumbers(line, position);
}

}  // namespace vantrel

#endif  // VANTREL_AIW_POSITION_LINE_H_
