/*
 * Builds the JSON object that the editor page starts from, passing it to a PageOutput piece by
 * piece. WritePageData() fixes the order of the keys and walks the racing line anew for each axis,
 * for the waypoints without a position and for the texts, then turns to the other paths. The
 * racing line's x, z and text arrays have one entry for each waypoint, so an index in noPos or
 * noValue points to the same waypoint in all three; the other paths are cut into runs instead.
 */
#include "edit/page_data.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "aiw/value_text.h"
#include "edit/json_text.h"
#include "usages/default_output_path.h"

namespace vantrel {
namespace {

// Positions this far out or farther are no positions on the page: their
// multiples of kPageUnit, and the differences of two, stay whole numbers a
// page's script holds exactly (below 2^53).
constexpr double kFarthest = 1e12;

bool InUnits(float x, float z, std::int64_t* ux, std::int64_t* uz) {
  // Written as a negated test so that NaN, for which both comparisons are false, is turned away
  // along with infinity and far positions. *ux and *uz are then left unchanged.
  if (!(std::fabs(x) < kFarthest && std::fabs(z) < kFarthest)) return false;
  *ux = std::llround(static_cast<double>(x) / kPageUnit);
  *uz = std::llround(static_cast<double>(z) / kPageUnit);
  return true;
}

void AppendString(std::string_view text, PageOutput& out) {
  AppendJsonString(text, out.text());
  // AppendJsonString() writes to the buffer directly, past Append(), so the size check has to be
  // made here.
  out.Spill();
}

void AppendKey(std::string_view key, PageOutput& out) {
  // The comma comes with the key, so this cannot write an object's first member; WritePageData()
  // writes "version" by hand.
  out.Append(",\"");
  out.Append(key);
  out.Append("\":");
}

void AppendIndices(const std::vector<std::uint32_t>& indices, PageOutput& out) {
  out.Append('[');
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) out.Append(',');
    out.AppendNumber(indices[i]);
  }
  out.Append(']');
}

// Positions in units, delta-encoded: each the difference from the previous
// one written, the first from 0.
class DeltaArray {
 public:
  explicit DeltaArray(PageOutput& out) : out_(out) { out_.Append('['); }
  void Add(std::int64_t value) {
    if (!first_) out_.Append(',');
    first_ = false;
    out_.AppendNumber(value - previous_);
    previous_ = value;
  }
  void End() { out_.Append(']'); }

 private:
  PageOutput& out_;
  std::int64_t previous_ = 0;
  bool first_ = true;
};

// The racing line's x (or, with `z`, z) positions; a waypoint without one
// repeats the previous position.
void AppendRacingAxis(const Track& track, bool z, PageOutput& out) {
  DeltaArray array(out);
  std::int64_t last = 0;
  for (const RacingWaypoint& w : track.racing) {
    std::int64_t ux = 0, uz = 0;
    // x and z are judged together, so a waypoint whose z alone is too far out keeps the previous x
    // as well, and both axes agree with noPos. Before the first usable position, 0 is written.
    if (w.has_position && InUnits(w.x, w.z, &ux, &uz)) last = z ? uz : ux;
    array.Add(last);
  }
  array.End();
}

void AppendOtherAxis(const std::vector<OtherPoint>& points, std::size_t begin, std::size_t end,
                     bool z, PageOutput& out) {
  DeltaArray array(out);
  for (std::size_t i = begin; i < end; ++i) {
    std::int64_t ux = 0, uz = 0;
    if (InUnits(points[i].x, points[i].z, &ux, &uz)) array.Add(z ? uz : ux);
  }
  array.End();
}

// A run ends before the next point that starts one or that has no
// position the page can hold.
bool EndsRun(const std::vector<OtherPoint>& points, std::size_t i) {
  std::int64_t ux = 0, uz = 0;
  return points[i].starts_run || !InUnits(points[i].x, points[i].z, &ux, &uz);
}

void AppendOthers(const Track& track, PageOutput& out) {
  const std::vector<OtherPoint>& points = track.others;
  out.Append('[');
  bool first = true;
  for (std::size_t begin = 0; begin < points.size();) {
    std::int64_t ux = 0, uz = 0;
    if (!InUnits(points[begin].x, points[begin].z, &ux, &uz)) {
      ++begin;
      continue;
    }
    // The point at begin is known to have a position and its starts_run is not looked at, so a run
    // holds at least one point and the loop moves on. A point without a position splits a line:
    // two points, one without, then one more give two runs.
    std::size_t end = begin + 1;
    while (end < points.size() && !EndsRun(points, end)) ++end;
    if (!first) out.Append(',');
    first = false;
    out.Append("{\"path\":");
    out.AppendNumber(points[begin].path);
    out.Append(",\"x\":");
    AppendOtherAxis(points, begin, end, false, out);
    out.Append(",\"z\":");
    AppendOtherAxis(points, begin, end, true, out);
    out.Append('}');
    begin = end;
  }
  out.Append(']');
}

void AppendTexts(const PageSource& source, std::vector<std::uint32_t>* no_value, PageOutput& out) {
  out.Append('[');
  std::string text;
  for (std::size_t i = 0; i < source.track->racing.size(); ++i) {
    if (i > 0) out.Append(',');
    // The indices without a value are collected on the way, which is why noValue is written after
    // the texts.
    if (!StartingText(source, i, &text)) no_value->push_back(static_cast<std::uint32_t>(i));
    AppendString(text, out);
  }
  out.Append(']');
}

}  // namespace

std::string Stem(const std::string& path) {
  std::string name = BaseName(path);
  const std::string::size_type dot = name.rfind('.');
  // Only the last extension goes: "track.v2.aiw" gives "track.v2", and a name without a dot stays
  // whole.
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

bool StartingText(const PageSource& source, std::size_t index, std::string* text) {
  // AppendTexts() passes the same string each time, so without this a waypoint past the end of the
  // values file would show the text of the one before it.
  text->clear();
  float value = 0;
  if (source.values != nullptr) {
    if (index >= source.values->values.size()) return false;
    value = source.values->values[index];
  } else {
    const RacingWaypoint& w = source.track->racing[index];
    if (!w.has_value) return false;
    const std::string_view held = source.track->Text(w);
    if (ReadValueLineText(held, &value) != ValueLine::kValue) {
      text->assign(held);
      return false;
    }
  }
  AppendValueText(value, text);
  return true;
}

void WritePageData(const PageSource& source, PageOutput& out) {
  const Track& track = *source.track;
  out.Append("{\"version\":1");
  AppendKey("aiw", out);
  AppendString(source.aiw_path, out);
  AppendKey("stem", out);
  AppendString(Stem(source.aiw_path), out);
  AppendKey("source", out);
  out.Append(source.values != nullptr ? "\"values\"" : "\"aiw\"");
  AppendKey("valuesName", out);
  AppendString(source.values_path, out);
  AppendKey("warning", out);
  AppendString(source.warning, out);
  AppendKey("removed", out);
  out.AppendNumber(static_cast<std::int64_t>(track.galpha_lines_off_racing_line));
  AppendKey("unit", out);
  out.Append(kPageUnitText);
  AppendKey("x", out);
  AppendRacingAxis(track, false, out);
  AppendKey("z", out);
  AppendRacingAxis(track, true, out);

  std::vector<std::uint32_t> indices;
  for (std::size_t i = 0; i < track.racing.size(); ++i) {
    std::int64_t ux = 0, uz = 0;
    const RacingWaypoint& w = track.racing[i];
    if (!w.has_position || !InUnits(w.x, w.z, &ux, &uz)) {
      indices.push_back(static_cast<std::uint32_t>(i));
    }
  }
  AppendKey("noPos", out);
  AppendIndices(indices, out);
  // The vector now serves noValue; indices left over from noPos would be reported as waypoints
  // without a value.
  indices.clear();
  AppendKey("text", out);
  AppendTexts(source, &indices, out);
  AppendKey("noValue", out);
  AppendIndices(indices, out);
  AppendKey("others", out);
  AppendOthers(track, out);
  out.Append('}');
}

}  // namespace vantrel
