#ifndef VANTREL_AIW_TRACK_H_
#define VANTREL_AIW_TRACK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "aiw/waypoint_scanner.h"
#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// A waypoint of the racing line as the AIW file has it.
struct RacingWaypoint {
  float x = 0;  // across the ground
  float z = 0;
  bool has_position = false;
  // The waypoint holds a value text: the first usage writes it out.
  bool has_value = false;
  // The text reads as a value number, `value`.
  bool value_is_number = false;
  float value = 0;
  std::size_t text_begin = 0;  // the folded value text, in Track::texts
  std::size_t text_size = 0;
};

// The position of a waypoint on another path; `starts_run` when it does
// not follow a waypoint of the same path directly.
struct OtherPoint {
  float x = 0;
  float z = 0;
  std::int32_t path = 0;
  bool starts_run = false;
};

// What the picture and the dry run know of an AIW file.
struct Track {
  std::vector<RacingWaypoint> racing;  // in file order
  std::string texts;
  std::vector<OtherPoint> others;  // those with a position, in file order
  std::uint64_t other_waypoints = 0;
  // Galpha lines of waypoints off the racing line, and those after the last
  // ptrs line: the write-back removes them and puts nothing in their place.
  std::uint64_t galpha_lines_off_racing_line = 0;
  std::uint64_t values = 0;  // racing-line waypoints that hold a value text
  bool has_positions = false;
  // The racing-line waypoints whose value a round trip through a values
  // file would not carry back.
  RoundTripGaps round_trip_gaps;
  // Lines other than galpha lines that do not end in CR LF (LF alone, or a
  // last line without a line end): the write-back gives each CR LF.
  std::uint64_t lines_without_crlf = 0;

  std::string_view Text(const RacingWaypoint& w) const {
    return std::string_view(texts).substr(w.text_begin, w.text_size);
  }
};

// Reads an AIW file from `file` with ScanWaypoints: each waypoint takes the
// value it holds there and the last position line since the previous ptrs
// line. A failure is the file's kReadFailed.
Status ReadTrack(InputFile& file, Track* track);

}  // namespace vantrel

#endif  // VANTREL_AIW_TRACK_H_
