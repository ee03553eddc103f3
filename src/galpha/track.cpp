/*
 * Reads an AIW file into a Track in one pass. Galpha and position lines collect in a Pending until
 * a ptrs line closes the waypoint and sends it to the racing line or to the other points. What was
 * collected is then reset for the next waypoint. Results are added to the Track, which is not
 * cleared first.
 */
#include "galpha/track.h"

#include <array>
#include <memory>

#include "galpha/case_fold.h"
#include "galpha/char_class.h"
#include "galpha/line_reader.h"
#include "galpha/position_line.h"
#include "galpha/text_start.h"
#include "galpha/usage_files.h"
#include "galpha/value_number.h"
#include "galpha/waypoint_lines.h"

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
  // Counts every galpha line of the waypoint, with a usable value or not.
  std::uint64_t galpha_lines = 0;
};

void AddRacingWaypoint(const Pending& pending, Track* track) {
  RacingWaypoint w;
  w.has_position = pending.has_position;
  // The coordinates count only when has_position is true: ReadTrack resets the flag but not the
  // position, so they may be an earlier waypoint's.
  w.x = static_cast<float>(pending.position.x);
  w.z = static_cast<float>(pending.position.z);
  if (!pending.held.empty()) {
    w.has_value = true;
    w.value_is_number = ReadValueText(pending.held, &w.value);
    // Taken before the append: with 10 bytes in texts and 8 held, the text is at 10 with size 8.
    // Offsets stay right when texts reallocates.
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
  // A waypoint without a position is counted above but adds no point.
  if (!pending.has_position) return;
  OtherPoint point;
  point.x = static_cast<float>(pending.position.x);
  point.z = static_cast<float>(pending.position.z);
  point.path = path;
  point.starts_run = !follows_same_path || track->others.empty();
  track->others.push_back(point);
}

}  // namespace

Status ReadTrack(Env& env, const std::string& path, Track* track) {
  std::unique_ptr<InputFile> file;
  Status status = OpenInput(env, path, kAiwFile, &file);
  if (!status.ok()) return status;
  status = RefuseUtf16Aiw(path, &file);
  if (!status.ok()) return ReadFailure(status, path, kAiwFile);
  LineReader reader(*file);
  Pending pending;
  std::array<std::int32_t, 4> ptrs;
  bool last_was_other = false;  // the previous waypoint was off the racing line
  bool last_had_position = false;
  std::int32_t last_path = 0;
  reader.ForEachLine([&](std::string_view line) {
    // Drops a line with any other first byte, a leading space included, before the tests below.
    if (line.empty() || FoldByte(line[0]) != 'w') return true;
    if (IsGalphaLine(line)) {
      ++pending.galpha_lines;
      std::string_view value;
      if (TakeGalphaValue(line, &value)) {
        pending.held.clear();
        AppendFolded(value, &pending.held);
      }
      return true;
    }
    // A local target, since ReadPositionNumbers can store x and then fail at y; pending keeps its
    // last complete position.
    Position position;
    if (ReadPositionLine(line, &position)) {
      pending.position = position;
      pending.has_position = true;
      return true;
    }
    if (!ReadPtrsLine(line, &ptrs)) return true;
    if (IsRacingLinePtrs(ptrs)) {
      AddRacingWaypoint(pending, track);
      last_was_other = false;
    } else {
      // A run goes on only from a directly preceding waypoint that was off the racing line, had a
      // position and had the same ptrs[3]. Paths 2, 2, 3 thus start runs at the first and third
      // points.
      bool follows = last_was_other && last_had_position && last_path == ptrs[3];
      AddOtherWaypoint(pending, ptrs[3], follows, track);
      last_was_other = true;
      last_path = ptrs[3];
    }
    // Must be saved before has_position is reset below.
    last_had_position = pending.has_position;
    track->has_positions = track->has_positions || pending.has_position;
    pending.held.clear();
    pending.has_position = false;
    pending.galpha_lines = 0;
    return true;
  });
  // Galpha lines after the last ptrs line belong to no waypoint and are counted as off the racing
  // line.
  track->galpha_lines_off_racing_line += pending.galpha_lines;
  return ReadFailure(reader.status(), path, kAiwFile);
}

}  // namespace vantrel
