/*
 * Turns the scanner's reports, line by line, into a Track. Galpha and position lines gather in a
 * pending record; the ptrs line that ends a waypoint files it as a racing or an other waypoint and
 * clears the record. End has to run after the scan, because galpha lines past the last ptrs line
 * are still pending then.
 */
#include "aiw/track.h"

#include "aiw/position_line.h"
#include "aiw/value_number.h"
#include "aiw/waypoint_scanner.h"
#include "text/line_reader.h"

namespace vantrel {
namespace {

// What is known of the waypoint whose ptrs line has not come yet.
struct Pending {
  bool has_position = false;
  Position position;
  std::uint64_t galpha_lines = 0;
};

void AddRacingWaypoint(const Pending& pending, std::string_view held, Track* track) {
  RacingWaypoint w;
  w.has_position = pending.has_position;
  w.x = static_cast<float>(pending.position.x);
  w.z = static_cast<float>(pending.position.z);
  if (!held.empty()) {
    w.has_value = true;
    w.value_is_number = ParseValueLine(held, &w.value);
    // Taken before the append, so it marks where this text starts: after "0.25" alone, the next
    // text begins at 4.
    w.text_begin = track->texts.size();
    w.text_size = held.size();
    track->texts.append(held);
    ++track->values;
  }
  track->racing.push_back(w);
}

void AddOtherWaypoint(const Pending& pending, std::int32_t path, bool follows_same_path,
                      Track* track) {
  ++track->other_waypoints;
  track->galpha_lines_off_racing_line += pending.galpha_lines;
  // Without a position the waypoint is counted but leaves no point, and the next one starts a new
  // run.
  if (!pending.has_position) return;
  OtherPoint point;
  point.x = static_cast<float>(pending.position.x);
  point.z = static_cast<float>(pending.position.z);
  point.path = path;
  point.starts_run = !follows_same_path || track->others.empty();
  track->others.push_back(point);
}

// Builds the track from the lines ScanWaypoints reports, in order.
class TrackBuilder {
 public:
  explicit TrackBuilder(Track* track) : track_(track) {}

  bool OnGalphaLine(const AiwLine&, std::string_view) {
    ++pending_.galpha_lines;
    return true;
  }

  bool OnPositionLine(const AiwLine& line, const Position& position) {
    pending_.position = position;
    pending_.has_position = true;
    return OnOtherLine(line);
  }

  bool OnPtrsLine(const AiwLine& line, const WaypointEnd& end) {
    if (end.on_racing_line) {
      AddRacingWaypoint(pending_, end.held, track_);
      // The waypoint is already in the list, so the size is its number counted from 1.
      track_->round_trip_gaps.Note(track_->racing.size(), line.number, end.held);
      last_was_other_ = false;
    } else {
      // Positioned waypoints on paths 1, 1, 7 give false, true, false; a racing waypoint in
      // between also breaks the run.
      const bool follows = last_was_other_ && last_had_position_ && last_path_ == end.path;
      AddOtherWaypoint(pending_, end.path, follows, track_);
      last_was_other_ = true;
      last_path_ = end.path;
    }
    // Has to be read before the reset below clears it.
    last_had_position_ = pending_.has_position;
    track_->has_positions = track_->has_positions || pending_.has_position;
    pending_ = Pending();
    return OnOtherLine(line);
  }

  bool OnOtherLine(const AiwLine& line) {
    if (line.end != LineEnd::kCrLf) ++track_->lines_without_crlf;
    return true;
  }

  // Counts the galpha lines after the last ptrs line.
  void End() { track_->galpha_lines_off_racing_line += pending_.galpha_lines; }

 private:
  Track* track_;
  Pending pending_;
  bool last_was_other_ = false;  // the previous waypoint was off the racing line
  bool last_had_position_ = false;
  std::int32_t last_path_ = 0;
};

}  // namespace

Status ReadTrack(InputFile& file, Track* track) {
  LineReader reader(file);
  TrackBuilder builder(track);
  ScanWaypoints(reader, builder);
  builder.End();
  // A failed read is reported here, after the track may have been partly filled.
  return reader.status();
}

}  // namespace vantrel
