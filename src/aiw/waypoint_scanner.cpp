#include "aiw/waypoint_scanner.h"

#include "aiw/value_number.h"

namespace vantrel {

void RoundTripGaps::Note(std::uint64_t waypoint, const AiwLine& ptrs_line, std::string_view held) {
  // The first usage writes no line for a waypoint without a value (and ""
  // is no value line), and the write-back reads only value lines.
  if (IsValueLine(held)) return;
  if (count++ == 0) {
    first_waypoint = waypoint;
    first_line = ptrs_line.number;
  }
}

}  // namespace vantrel
