#ifndef VANTREL_AIW_WAYPOINT_SCANNER_H_
#define VANTREL_AIW_WAYPOINT_SCANNER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "aiw/position_line.h"
#include "aiw/value_number.h"
#include "aiw/waypoint_lines.h"
#include "text/case_fold.h"
#include "text/line_reader.h"

namespace vantrel {

// The waypoints of an AIW file, line by line: the one reading of them that
// the first usage, the write-back and the track model share.
//
// Each ptrs line ends a waypoint, on the racing line or not. The waypoint
// holds the folded value text of the latest galpha line with a usable value
// (see TakeGalphaValue) since the ptrs line before it: a galpha line without
// one leaves the held text as it was, and every ptrs line empties it. The
// first usage writes the held text of each racing-line waypoint that has
// one.

// A line of the AIW file.
struct AiwLine {
  std::string_view text;  // as read, without its line end
  std::uint64_t number;   // from 1, as an editor numbers the lines
  LineEnd end;
};

// A ptrs line: the end of a waypoint.
struct WaypointEnd {
  std::int32_t path;      // its fourth integer: 0 the racing line, 1 the pit lane, ...
  bool on_racing_line;    // path 0
  std::string_view held;  // the folded value text the waypoint holds, "" for none
};

// Calls, for each line of `reader` in order, the member of `visitor` for
// what the line is, while the one called returns true:
//   OnGalphaLine(const AiwLine&, std::string_view value): a galpha line;
//       `value` is the folded value text it gives the waypoint, "" when it
//       gives none;
//   OnPositionLine(const AiwLine&, const Position&): a position line, for a
//       visitor that has this member; for any other it is an "other" line;
//   OnPtrsLine(const AiwLine&, const WaypointEnd&): a ptrs line;
//   OnOtherLine(const AiwLine&): any other line.
// A visitor that declares `static constexpr bool kSkipsValues = true` is
// told no value texts ("" for each) and spares their copying: the write-back
// drops every galpha line unread (copying them cost it 8% more instructions
// on bench/compare's typical file; callgrind, 2026-12-25).
// Returns true when the visitor stopped it, false at the end of the file or
// after a read error, which the reader's status() tells.
//
// Inline, as ForEachLine is, so that each usage's loop is compiled as one.
template <typename Visitor>
bool ScanWaypoints(LineReader& reader, Visitor& visitor) {
  constexpr bool kPositions = requires(Visitor & v, const AiwLine& l, const Position& p) {
    v.OnPositionLine(l, p);
  };
  constexpr bool kValues = !requires { requires Visitor::kSkipsValues; };
  std::string held;
  std::array<std::int32_t, 4> ptrs{};
  std::uint64_t number = 0;
  const auto galpha_line = [&](const AiwLine& line) {
    std::string_view value;
    if (!kValues || !TakeGalphaValue(line.text, &value)) {
      return visitor.OnGalphaLine(line, std::string_view());
    }
    held.clear();
    AppendFolded(value, &held);
    return visitor.OnGalphaLine(line, std::string_view(held));
  };
  const auto ptrs_line = [&](const AiwLine& line) {
    const bool go_on = visitor.OnPtrsLine(line, WaypointEnd{ptrs[3], IsRacingLinePtrs(ptrs), held});
    held.clear();
    return go_on;
  };
  return !reader.ForEachLine([&](std::string_view text, LineEnd end) {
    const AiwLine line{text, ++number, end};
    if constexpr (kPositions) {
      // Three keys to try, all beginning with "wp_" and then "g" or "p":
      // most lines are passed over on their first or fourth byte. Without
      // this, --plot of bench/compare's typical file ran 28.7 million
      // instructions instead of 26.5 (callgrind, 2026-12-25), 8% more.
      if (text.size() >= 4 && FoldByte(text[0]) == 'w') {
        const char fourth = FoldByte(text[3]);
        if (fourth == 'g' && IsGalphaLine(text)) return galpha_line(line);
        if (fourth == 'p') {
          Position position;
          if (ReadPositionLine(text, &position)) return visitor.OnPositionLine(line, position);
          if (ReadPtrsLine(text, &ptrs)) return ptrs_line(line);
        }
      }
    } else {
      // Two keys: trying them costs less than that test (the write-back of
      // the typical file: 13.3 million instructions, 13.6 with the test;
      // callgrind, 2026-12-25).
      if (IsGalphaLine(text)) return galpha_line(line);
      if (ReadPtrsLine(text, &ptrs)) return ptrs_line(line);
    }
    return visitor.OnOtherLine(line);
  });
}

// The racing-line waypoints whose value a write-back would not read back:
// one that holds no value, which the first usage writes no line for, or
// one whose value text the write-back ignores. Written out and written back
// unedited, every later value lands one waypoint early.
struct RoundTripGaps {
  std::uint64_t count = 0;
  std::uint64_t first_waypoint = 0;  // from 1, among the racing-line waypoints
  std::uint64_t first_line = 0;      // the AIW line of its ptrs line

  // Notes racing-line waypoint `waypoint`, whose ptrs line is AIW line
  // `line` and which holds `held`.
  void Note(std::uint64_t waypoint, std::uint64_t line, std::string_view held) {
    // The first usage writes no line for a waypoint without a value (and
    // "" is no value line), and the write-back reads only value lines.
    if (!IsValueLine(held)) NoteGap(waypoint, line);
  }

 private:
  void NoteGap(std::uint64_t waypoint, std::uint64_t line);
};

}  // namespace vantrel

#endif  // VANTREL_AIW_WAYPOINT_SCANNER_H_
