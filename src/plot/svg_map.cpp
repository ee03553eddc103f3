/*
 * Fits the track into the picture and draws the map as SVG layers. FitMap() has to run first,
 * because its frame converts track coordinates to picture coordinates for every layer. WriteMap()
 * then lists the racing-line waypoints that have a position; ribbon, groove, start ring and labels
 * work on that list, whose indices differ from the model's once a waypoint lacks a position. Long
 * lines are thinned by a stride, and the groove is merged into a limited number of stretches, each
 * with its own tooltip.
 */
#include "plot/svg_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "aiw/value_text.h"
#include "plot/label_placement.h"
#include "plot/stretches.h"
#include "plot/svg_style.h"
#include "plot/svg_text.h"

namespace vantrel {
namespace {

constexpr double kPadding = 64;  // room for the labels around the track

// How each element of the map is drawn, in the map and in its legend alike.
constexpr std::string_view kRibbonStroke = R"(stroke="#dfe4ea" stroke-width="11")";
constexpr std::string_view kGrooveStroke = R"(stroke="#262626" stroke-width="5")";
constexpr std::string_view kOtherPathStroke = R"(stroke="#8f8f8f" stroke-width="1.3")";
constexpr std::string_view kStartStroke = R"(fill="none" stroke="#1a7f37" stroke-width="3")";

// The dashed line of a stretch without a value.
const std::string& NoValueStroke() {
  // Built once on first use and then shared, so callers may keep the reference or a view of it.
  static const std::string stroke = std::string("stroke=\"")
                                        .append(kMissingColour)
                                        .append("\" stroke-width=\"2\" stroke-dasharray=\"5 4\"");
  return stroke;
}

// The racing-line waypoints that have a position, in order.
std::vector<std::size_t> DrawnWaypoints(const PlotModel& model) {
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < model.racing.size(); ++i) {
    if (model.racing[i].has_position) drawn.push_back(i);
  }
  return drawn;
}

// The drawn waypoint after `k`: the racing line is a loop.
std::size_t After(const std::vector<std::size_t>& drawn, std::size_t k) {
  // Wraps from the last index to 0, which also makes a single waypoint its own successor.
  return k + 1 < drawn.size() ? k + 1 : 0;
}

// One point in how many is drawn of a line of `count` points.
std::size_t Stride(std::size_t count) {
  // Rounds up, so that the multiples of the stride among `count` points number no more than
  // kMostPoints.
  return count <= kMostPoints ? 1 : (count + kMostPoints - 1) / kMostPoints;
}

// The point drawn after point `k` of a run of points ending at `last`: the
// next one at a multiple of `stride`, or `last`; past `last` after it.
std::size_t NextKept(std::size_t k, std::size_t last, std::size_t stride) {
  // Going past `last` is what ends the callers' loops. With stride 4 and last 10, a walk from 5
  // visits 5, 8 and 10, then returns 11. Multiples count from index 0, not from the start of the
  // walk, so the ribbon and the groove mostly keep the same points.
  if (k >= last) return last + 1;
  return std::min((k / stride + 1) * stride, last);
}

void AddPoint(const MapFrame& frame, const PlotWaypoint& w, PointList* points) {
  points->Add(frame.X(w.x), frame.Y(w.z));
}

void WriteRibbon(const PlotModel& model, const MapFrame& frame,
                 const std::vector<std::size_t>& drawn, LineWriter& out) {
  std::string line = "<polyline fill=\"none\" ";
  line.append(kRibbonStroke)
      .append(" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"");
  PointList points(&line);
  const std::size_t stride = Stride(drawn.size());
  // `drawn` must not be empty here, or the size minus one would wrap around; WriteMap() checks
  // that.
  for (std::size_t k = 0; k < drawn.size(); k = NextKept(k, drawn.size() - 1, stride)) {
    AddPoint(frame, model.racing[drawn[k]], &points);
  }
  // Closes the loop. Two points are left open, since the way back would only retrace the same
  // line.
  if (drawn.size() > 2) AddPoint(frame, model.racing[drawn[0]], &points);
  line.append("\"/>");
  out.WriteLine(line);
}

void WriteOtherPaths(const PlotModel& model, const MapFrame& frame, LineWriter& out) {
  out.WriteLine(std::string("<g fill=\"none\" ").append(kOtherPathStroke).append(">"));
  const std::vector<OtherPoint>& others = model.others;
  const std::size_t stride = Stride(others.size());
  // Each pass takes one run, from `first` up to the next point that starts a run, so separate
  // paths are not joined by a line.
  for (std::size_t i = 0; i < others.size();) {
    std::size_t end = i + 1;
    while (end < others.size() && !others[end].starts_run) ++end;
    const std::size_t first = i;
    // Finds the last multiple of the stride within reach. With stride 4, a run of points 5 to 7
    // gives 4, which lies before it, and is skipped; a run of 5 to 8 gives 8 and is drawn from 5
    // to 8. A stride of 1 skips nothing.
    i = end;
    // Thinned out, a run without a point at a multiple of the stride is left out.
    if ((end - 1) / stride * stride < first) continue;
    std::string line = "<polyline points=\"";
    PointList points(&line);
    for (std::size_t j = first; j < end; j = NextKept(j, end - 1, stride)) {
      points.Add(frame.X(others[j].x), frame.Y(others[j].z));
    }
    // A single point has no segment to stroke, so a second one half a unit to the right makes it a
    // short dash.
    if (points.count() == 1) points.Add(frame.X(others[first].x) + 0.5, frame.Y(others[first].z));
    line.append("\"><title>");
    line.append(others[first].path == 1 ? "pit lane (path 1)"
                                        : "path " + std::to_string(others[first].path));
    line.append("</title></polyline>");
    out.WriteLine(line);
  }
  out.WriteLine("</g>");
}

// Appends "12" or "12-15".
void AppendRange(std::uint64_t first, std::uint64_t last, std::string* out) {
  AppendInteger(first, out);
  if (last == first) return;
  out->push_back('-');
  AppendInteger(last, out);
}

// Appends "line 412" or "lines 410-415"; for waypoints without a line,
// their places on the racing line.
void AppendWhere(const std::vector<std::size_t>& drawn, const Stretch& s, std::string* out) {
  // Zero means that no waypoint of the stretch has a line, since Join() takes over the first line
  // number it meets.
  if (s.first_line != 0) {
    out->append(s.first_line == s.last_line ? "line " : "lines ");
    AppendRange(s.first_line, s.last_line, out);
    return;
  }
  // Stretch indices count drawn waypoints, so they are mapped back to the racing line and counted
  // from 1. If waypoint 1 has no position, `drawn` is 0, 2, 3 and stretch 1 to 2 reads "3-4".
  const std::uint64_t first = drawn[s.first] + 1;
  const std::uint64_t last = drawn[s.last] + 1;
  out->append(first == last ? "racing-line waypoint " : "racing-line waypoints ");
  AppendRange(first, last, out);
}

// Appends the tooltip of a stretch of the groove; `drawn` maps the
// stretch's indices to the model's racing-line waypoints.
void AppendStretchTitle(const PlotModel& model, const std::vector<std::size_t>& drawn,
                        const Stretch& s, std::string* out) {
  AppendWhere(drawn, s, out);
  out->append(": ");
  if (!s.has_value) {
    if (s.text.empty()) {
      out->append("no value");
      return;
    }
    AppendQuoted(s.text, out);
    out->append(" (no value number)");
    return;
  }
  AppendValueText(s.low, out);
  // Differing ends occur when runs were grouped to stay within the limit; the tooltip then gives
  // the range, not the mean that sets the shade.
  if (s.high != s.low) {
    out->append(" to ");
    AppendValueText(s.high, out);
    return;
  }
  const PlotWaypoint& w = model.racing[drawn[s.first]];
  // The old value is told for a single waypoint only, because joined waypoints share the new value
  // but may each have had another old one.
  if (s.first != s.last || !w.changed) return;
  // Has to come before the `has_old` test: a text that is no number leaves `has_old` false too and
  // would be reported as no value.
  if (w.old_is_text) {
    out->append(" (now ");
    AppendQuoted(model.OldText(drawn[s.first]), out);
    out->append(", no value number)");
    return;
  }
  if (!w.has_old) {
    out->append(" (now no value)");
    return;
  }
  out->append(" (now ");
  AppendValueText(w.old_value, out);
  out->push_back(')');
}

void WriteStretch(const PlotModel& model, const MapFrame& frame,
                  const std::vector<std::size_t>& drawn, const Stretch& s, std::string* line) {
  // Replaces what the buffer held, so the caller can reuse one string for all stretches.
  line->assign("<path d=\"M");
  PointList points(line);
  const std::size_t stride = Stride(drawn.size());
  for (std::size_t k = s.first; k <= s.last; k = NextKept(k, s.last, stride)) {
    AddPoint(frame, model.racing[drawn[k]], &points);
  }
  // Runs on to the waypoint after the stretch, so that neighbours meet without a gap; after the
  // last one that is the first, which closes the loop.
  if (drawn.size() > 1) {
    const PlotWaypoint& end = model.racing[drawn[After(drawn, s.last)]];
    points.Add(frame.X(end.x), frame.Y(end.z), true);
  }
  line->append("\"");
  if (s.has_value) {
    line->append(" opacity=\"");
    // The mean serves directly as opacity, so higher values look darker: 0.2 is faint, and 0
    // leaves just the ribbon visible. Values outside 0 to 1 are drawn like the nearest end.
    AppendNumber(std::clamp(s.mean, 0.0, 1.0), 2, line);
    line->append("\"");
  } else {
    // Set on the path itself, this stroke takes precedence over the one inherited from the
    // groove's group.
    line->append(" ").append(NoValueStroke());
  }
  line->append("><title>");
  AppendStretchTitle(model, drawn, s, line);
  line->append("</title></path>");
}

// The value racing-line waypoint `i` shows; without a values file, a
// value text that is no value number shows as itself.
StretchValue ValueOf(const PlotModel& model, std::size_t i) {
  const PlotWaypoint& w = model.racing[i];
  // The text is a view into the model. With a values file it stays empty, so waypoints that get no
  // new value join whatever the AIW file holds for them.
  return StretchValue{model.HasShown(w), model.Shown(w), w.line,
                      model.with_values ? std::string_view() : model.OldText(i)};
}

void WriteGroove(const PlotModel& model, const MapFrame& frame,
                 const std::vector<std::size_t>& drawn, LineWriter& out) {
  // The merger needs the number of runs before its first value, so the values are walked twice, in
  // the same order and with the same comparison. The loop is not closed here: equal values at its
  // end and its start remain two runs.
  std::size_t runs = 0;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const StretchValue value = ValueOf(model, drawn[k]);
    if (k == 0 || !SameValue(ValueOf(model, drawn[k - 1]), value)) ++runs;
  }
  out.WriteLine(
      std::string("<g fill=\"none\" ").append(kGrooveStroke).append(" stroke-linejoin=\"round\">"));
  StretchMerger merger(runs, kMostStretches);
  Stretch done;
  std::string line;
  // Here `k` is an index into the model, not into `drawn`. One Add() per drawn waypoint keeps the
  // merger's own count, and so the ends of each stretch, in step with the positions in `drawn`.
  for (std::size_t k : drawn) {
    if (!merger.Add(ValueOf(model, k), &done)) continue;
    WriteStretch(model, frame, drawn, done, &line);
    out.WriteLine(line);
  }
  // The last stretch is still held by the merger and would be lost without this call.
  if (merger.Finish(&done)) {
    WriteStretch(model, frame, drawn, done, &line);
    out.WriteLine(line);
  }
  out.WriteLine("</g>");
}

// The unit normal of the track at drawn waypoint `k`, from the waypoints
// on either side of it.
void Normal(const PlotModel& model, const MapFrame& frame, const std::vector<std::size_t>& drawn,
            std::size_t k, double* nx, double* ny) {
  const PlotWaypoint& before = model.racing[drawn[k == 0 ? drawn.size() - 1 : k - 1]];
  const PlotWaypoint& after = model.racing[drawn[After(drawn, k)]];
  // Taken in picture coordinates, as the normal is used to shift labels in the picture.
  const double dx = frame.X(after.x) - frame.X(before.x);
  const double dy = frame.Y(after.z) - frame.Y(before.z);
  // The direction is turned by a quarter: (3, 4) has length 5 and gives (-0.8, 0.6). With one or
  // two drawn waypoints both neighbours are the same point, the length is 0, and the normal falls
  // back to (0, -1), straight up in SVG.
  const double length = std::hypot(dx, dy);
  *nx = length > 0 ? -dy / length : 0;
  *ny = length > 0 ? dx / length : -1;
}

void WriteStart(const PlotModel& model, const MapFrame& frame,
                const std::vector<std::size_t>& drawn, LineWriter& out) {
  // Needs at least one drawn waypoint, which WriteMap() makes sure of.
  const PlotWaypoint& start = model.racing[drawn[0]];
  std::string line = "<g><title>start: the first waypoint of the racing line</title><circle cx=\"";
  AppendNumber(frame.X(start.x), 1, &line);
  line.append("\" cy=\"");
  AppendNumber(frame.Y(start.z), 1, &line);
  line.append("\" r=\"8\" ").append(kStartStroke).append("/></g>");
  out.WriteLine(line);
}

// Turns the normal at (x, y) to point away from (centre_x, centre_y), so
// that a label is tried outside the loop first.
void PointOutwards(double centre_x, double centre_y, LabelSpot* spot) {
  // The sign of the dot product tells the side: with the centre at (0, 0), a spot at (10, 0) and a
  // normal of (-1, 0) it is -10, so the normal becomes (1, 0). At exactly 0 neither side is
  // further out and the normal stays.
  if (spot->normal_x * (spot->x - centre_x) + spot->normal_y * (spot->y - centre_y) >= 0) return;
  spot->normal_x = -spot->normal_x;
  spot->normal_y = -spot->normal_y;
}

std::vector<LabelSpot> LabelSpots(const PlotModel& model, const MapFrame& frame,
                                  const std::vector<std::size_t>& drawn) {
  double centre_x = 0;
  double centre_y = 0;
  for (std::size_t k : drawn) {
    // The centre is the mean of the drawn points. Dividing inside the loop means an empty list
    // causes no division by zero.
    centre_x += frame.X(model.racing[k].x) / static_cast<double>(drawn.size());
    centre_y += frame.Y(model.racing[k].z) / static_cast<double>(drawn.size());
  }
  std::vector<LabelSpot> spots;
  std::size_t k = 0;  // the drawn waypoint at or after the one looked at
  for (std::size_t i = 0; i < model.racing.size(); ++i) {
    const PlotWaypoint& w = model.racing[i];
    while (k < drawn.size() && drawn[k] < i) ++k;
    // A labelled waypoint without a position gets no label on the map. For one that passes,
    // drawn[k] equals i, because both run in ascending order, and so Normal() looks at the right
    // neighbours.
    if (!w.labelled || !w.has_position) continue;
    LabelSpot spot;
    spot.x = frame.X(w.x);
    spot.y = frame.Y(w.z);
    Normal(model, frame, drawn, k, &spot.normal_x, &spot.normal_y);
    PointOutwards(centre_x, centre_y, &spot);
    spot.text = "line " + std::to_string(w.line);
    spots.push_back(std::move(spot));
  }
  return spots;
}

void WriteLabels(const PlotModel& model, const MapFrame& frame,
                 const std::vector<std::size_t>& drawn, LineWriter& out) {
  // The bounds take in the padding around the track, which is where labels outside the loop find
  // room.
  const Box bounds{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  out.WriteLine("<g font-size=\"11\" text-anchor=\"middle\" fill=\"#1f2937\">");
  for (const PlacedLabel& label : PlaceLabels(LabelSpots(model, frame, drawn), bounds)) {
    std::string line = "<text x=\"";
    AppendNumber(label.x, 1, &line);
    line.append("\" y=\"");
    AppendNumber(label.y, 1, &line);
    // Needs no escaping, as LabelSpots() builds these texts from "line " and a number.
    line.append("\">").append(label.text).append("</text>");
    out.WriteLine(line);
  }
  out.WriteLine("</g>");
}

// A line of the legend from x to x + 24, drawn as `stroke` says.
std::string LegendLine(int x, std::string_view stroke) {
  std::string line = "<line x1=\"";
  line.append(std::to_string(x)).append("\" x2=\"").append(std::to_string(x + 24));
  line.append("\" y1=\"68\" y2=\"68\" ").append(stroke).append("/>");
  return line;
}

}  // namespace

MapFrame FitMap(const PlotModel& model, double left, double top, double width, double max_height) {
  // Starts with the range inside out, so the first point sets both ends, and a range still inside
  // out afterwards means there was no point.
  double min_x = std::numeric_limits<double>::infinity();
  double max_x = -min_x;
  double min_z = min_x;
  double max_z = -min_x;
  auto extend = [&](double x, double z) {
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_z = std::min(min_z, z);
    max_z = std::max(max_z, z);
  };
  for (const PlotWaypoint& w : model.racing) {
    if (w.has_position) extend(w.x, w.z);
  }
  // Other paths count as well, so a pit lane that reaches beyond the racing line stays within the
  // frame.
  for (const OtherPoint& p : model.others) extend(p.x, p.z);
  MapFrame frame;
  frame.left = left;
  frame.top = top;
  frame.padding = kPadding;
  frame.width = width;
  if (!(min_x <= max_x)) return frame;  // nothing to draw
  const double inner_width = width - 2 * kPadding;
  const double inner_height = max_height - 2 * kPadding;
  const double dx = max_x - min_x;
  const double dz = max_z - min_z;
  // One scale for both directions keeps the track's proportions, so the tighter one decides. A
  // direction without extent gets a huge scale and leaves the choice to the other.
  frame.scale = std::min(dx > 0 ? inner_width / dx : 1e300, dz > 0 ? inner_height / dz : 1e300);
  // With no extent in either direction, as for a single point, any scale fits and 1 keeps the
  // numbers ordinary.
  if (!std::isfinite(frame.scale) || frame.scale > 1e12) frame.scale = 1;
  // Half of the unused width goes to the left. At a width of 1000 the inner width is 872; a track
  // 872 across and 1264 deep, scaled by 0.5, leaves 1744 - 872 = 872 track units free, so min_x
  // moves by 436.
  frame.min_x = min_x - (inner_width / frame.scale - dx) / 2;  // centred across
  frame.max_z = max_z;
  // Only as tall as the track needs: a depth of 1264 at scale 0.5 takes 632 + 128 = 760, a flatter
  // track less.
  frame.height = dz * frame.scale + 2 * kPadding;
  return frame;
}

void WriteMapLegend(LineWriter& out) {
  out.WriteLine(
      std::string("<g font-size=\"11\" fill=\"").append(kSecondaryTextColour).append("\">"));
  // Both lines lie on the same spot, the groove over the ribbon as on the map, with a medium
  // opacity standing for a middling value.
  out.WriteLine(LegendLine(20, kRibbonStroke) +
                LegendLine(20, std::string(kGrooveStroke) + " stroke-opacity=\"0.6\""));
  out.WriteLine(
      "<text x=\"50\" y=\"72\">racing line: the darker, the higher the groove "
      "value</text>");
  out.WriteLine(LegendLine(372, NoValueStroke()));
  out.WriteLine("<text x=\"402\" y=\"72\">no value</text>");
  out.WriteLine(LegendLine(480, kOtherPathStroke));
  out.WriteLine("<text x=\"510\" y=\"72\">other paths (pit lane, stalls)</text>");
  out.WriteLine(std::string("<circle cx=\"716\" cy=\"68\" r=\"6\" ")
                    .append(kStartStroke)
                    .append("/><text x=\"728\" y=\"72\">start</text>"));
  // Refers to the title elements of the stretches, which viewers show as tooltips.
  out.WriteLine("<text x=\"780\" y=\"72\">(point at the line: its value)</text>");
  out.WriteLine("</g>");
}

void WriteNoMapNote(const PlotModel& model, LineWriter& out) {
  std::string note = "<text x=\"20\" y=\"80\" fill=\"";
  note.append(kMissingColour).append("\">");
  // The name comes from outside and must not be read as markup.
  AppendEscaped(model.aiw_name, &note);
  note.append(" has no positions (no wp_pos lines): there is no map to draw.</text>");
  out.WriteLine(note);
}

void WriteMap(const PlotModel& model, const MapFrame& frame, LineWriter& out) {
  const std::vector<std::size_t> drawn = DrawnWaypoints(model);
  // Later elements paint over earlier ones in SVG, so the order of these calls is the order of the
  // layers: the wide ribbon at the bottom, the groove on it, start ring and labels on top.
  if (!drawn.empty()) WriteRibbon(model, frame, drawn, out);
  WriteOtherPaths(model, frame, out);
  // Other paths are drawn even when no racing-line waypoint has a position; the remaining layers
  // need at least one.
  if (drawn.empty()) return;
  WriteGroove(model, frame, drawn, out);
  WriteStart(model, frame, drawn, out);
  WriteLabels(model, frame, drawn, out);
}

}  // namespace vantrel
