/*
 * Counts gaps, recording the waypoint and line of only the first.
 */
#include "aiw/waypoint_scanner.h"

namespace vantrel {

void RoundTripGaps::NoteGap(std::uint64_t waypoint, std::uint64_t line) {
  if (count++ == 0) {
    first_waypoint = waypoint;
    first_line = line;
  }
}

}  // namespace vantrel
