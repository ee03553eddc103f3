#include "aiw/track.h"

#include <array>
#include <memory>

#include "aiw/position_line.h"
#include "aiw/value_number.h"
#include "aiw/waypoint_lines.h"
#include "text/case_fold.h"
#include "text/char_class.h"
#include "text/line_reader.h"

namespace vantrel {
namespace {

// The value number of a value text as the write-back would read it from a
// values file: after its leading white space.
bool ReadValueText(std::string_view text, float* value) {
  return ParseValueNumber(text.substr(SkipSpace(text, 0)), value);
}

// What is known of the waypoint whose ptrs line has not come yet.
struct Pending {
  std::string held;
  bool has_position = false;
  Position position;
  std::uint64_t galpha_lines = 0;
};

void AddRacingWaypoint(const Pending& pending, Track* track) {
  RacingWaypoint w;
  w.has_position = pending.has_position;
  w.x = static_cast<float>(pending.position.x);
  w.z = static_cast<float>(pending.position.z);
  if (!pending.held.empty()) {
    w.has_value = true;
    w.value_is_number = ReadValueText(pending.held, &w.value);
    w.text_begin = track->texts.size();
    w.text_size = pending.held.size();
    track->texts.append(pending.held);
    ++track->values;
  }
  track->racing.push_back(w);
}

void AddOtherWaypoint(const Pending& pending, std::int32_t path, bool follows_same_path,
                      Track* track) {
  ++track->other_waypoints;
  track->galpha_lines_off_racing_line += pending.galpha_lines;
  if (!pending.has_position) return;
  OtherPoint point;
  point.x = static_cast<float>(pending.position.x);
  point.z = static_cast<float>(pending.position.z);
  point.path = path;
  point.starts_run = !follows_same_path || track->others.empty();
  track->others.push_back(point);
}

// Builds the track from its lines, in order.
class TrackBuilder {
 public:
  explicit TrackBuilder(Track* track) : track_(track) {}

  void Take(std::string_view line) {
    // The three keys begin with "wp_" and then "g" or "p": most lines are
    // passed over on their first or fourth byte.
    if (line.size() < 4 || FoldByte(line[0]) != 'w') return;
    const char fourth = FoldByte(line[3]);
    if (fourth == 'g') {
      if (IsGalphaLine(line)) TakeGalpha(line);
      return;
    }
    if (fourth != 'p') return;
    Position position;
    if (ReadPositionLine(line, &position)) {
      pending_.position = position;
      pending_.has_position = true;
      return;
    }
    if (ReadPtrsLine(line, &ptrs_)) EndWaypoint();
  }

  // Counts the galpha lines after the last ptrs line.
  void End() { track_->galpha_lines_off_racing_line += pending_.galpha_lines; }

 private:
  void TakeGalpha(std::string_view line) {
    ++pending_.galpha_lines;
    std::string_view value;
    if (TakeGalphaValue(line, &value)) {
      pending_.held.clear();
      AppendFolded(value, &pending_.held);
    }
  }

  void EndWaypoint() {
    if (IsRacingLinePtrs(ptrs_)) {
      AddRacingWaypoint(pending_, track_);
      last_was_other_ = false;
    } else {
      const bool follows = last_was_other_ && last_had_position_ && last_path_ == ptrs_[3];
      AddOtherWaypoint(pending_, ptrs_[3], follows, track_);
      last_was_other_ = true;
      last_path_ = ptrs_[3];
    }
    last_had_position_ = pending_.has_position;
    track_->has_positions = track_->has_positions || pending_.has_position;
    pending_.held.clear();
    pending_.has_position = false;
    pending_.galpha_lines = 0;
  }

  Track* track_;
  Pending pending_;
  std::array<std::int32_t, 4> ptrs_{};
  bool last_was_other_ = false;  // the previous waypoint was off the racing line
  bool last_had_position_ = false;
  std::int32_t last_path_ = 0;
};

}  // namespace

Status ReadTrack(InputFile& file, Track* track) {
  LineReader reader(file);
  TrackBuilder builder(track);
  reader.ForEachLine([&](std::string_view line) {
    builder.Take(line);
    return true;
  });
  builder.End();
  return reader.status();
}

}  // namespace vantrel
