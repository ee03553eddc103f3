/*
 * Draws a chart of the racing line's values against waypoint order, as lines of SVG.
 * WriteProfile() works out one Area from the corner, the width and the model; the axis, series,
 * tick and label writers all place things through its X() and Y(), so they line up. The Area must
 * therefore be filled in before the first of them runs. SVG paints later elements over earlier
 * ones, so the grid goes out before the current values, and those before the new ones.
 */
#include "plot/svg_profile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aiw/value_text.h"
#include "plot/svg_text.h"

namespace vantrel {
namespace {

constexpr const char* kOldColour = "#2563eb";
constexpr const char* kNewColour = "#ea580c";
constexpr const char* kChangedColour = "#dc2626";
constexpr const char* kAxisTextColour = "#4b5563";

// The plotting area and its scales.
struct Area {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  // X() divides by `count` and Y() by `top_value`, so both must stay above zero.
  double top_value = 1;
  std::size_t count = 1;

  // Each waypoint sits in the middle of one of `count` equal slots: from 44 to 844 with 4
  // waypoints a slot is 200 wide, the first lies at 144 and the last at 744.
  double X(std::size_t i) const {
    return left + (static_cast<double>(i) + 0.5) * (right - left) / static_cast<double>(count);
  }
  double Y(double value) const {
    // SVG's y grows downwards, hence the subtraction from `bottom`. A value below 0 is drawn on
    // the bottom edge.
    return bottom - std::clamp(value, 0.0, top_value) / top_value * (bottom - top);
  }
};

// The top of the value scale: 1, or the largest value rounded up.
double TopValue(const PlotModel& model) {
  double top = 1;
  for (const PlotWaypoint& w : model.racing) {
    if (w.has_old) top = std::max(top, double{w.old_value});
    if (w.has_new) top = std::max(top, double{w.new_value});
  }
  // Rounds up to a quarter: 1.3 gives ceil(5.2) / 4 = 1.5, while 1.25 stays.
  return std::ceil(top * 4) / 4;
}

// Appends the path of one series: subpaths broken where a waypoint has no
// value, and the waypoints of each half unit across drawn as the range of
// their values.
class SeriesPath {
 public:
  SeriesPath(const Area& area, std::string* d) : area_(area), d_(d) {}

  // Indexes must come in ascending order, as only the latest column is held back for merging.
  void Add(std::size_t i, bool has_value, double value) {
    if (!has_value) {
      // The column held back belongs to the subpath before the gap, so it is written while the pen
      // is still down.
      Flush();
      pen_down_ = false;
      return;
    }
    const double x = area_.X(i);
    const double y = area_.Y(value);
    // Two columns to a unit: x = 100.3 falls in column 200, x = 100.6 in 201.
    const long column = std::lround(std::floor(x * 2));
    if (open_ && column == column_) {
      low_ = std::min(low_, y);
      high_ = std::max(high_, y);
      return;
    }
    Flush();
    open_ = true;
    column_ = column;
    x_ = x;
    low_ = high_ = y;
  }

  void Flush() {
    if (!open_) return;
    // Coordinates that follow an "M" pair without a letter are line-to points, so a blank alone
    // continues the subpath: "M10,50 11,48 M14,60" has one gap.
    d_->append(pen_down_ ? " " : (d_->empty() ? "M" : " M"));
    AppendPoint(x_, low_);
    if (high_ != low_) {
      d_->push_back(' ');
      AppendPoint(x_, high_);
    }
    pen_down_ = true;
    open_ = false;
  }

 private:
  void AppendPoint(double x, double y) {
    AppendNumber(x, 1, d_);
    d_->push_back(',');
    AppendNumber(y, 1, d_);
  }

  const Area& area_;
  std::string* d_;
  bool pen_down_ = false;
  bool open_ = false;
  long column_ = 0;
  double x_ = 0;
  double low_ = 0;
  double high_ = 0;
};

void WriteSeries(const PlotModel& model, const Area& area, bool new_values, LineWriter& out) {
  std::string line = "<path fill=\"none\" stroke-width=\"1.5\" stroke=\"";
  line.append(new_values ? kNewColour : kOldColour).append("\" d=\"");
  std::string d;
  SeriesPath path(area, &d);
  for (std::size_t i = 0; i < model.racing.size(); ++i) {
    const PlotWaypoint& w = model.racing[i];
    if (new_values) {
      path.Add(i, w.has_new, w.new_value);
    } else {
      path.Add(i, w.has_old, w.old_value);
    }
  }
  // Add() writes a column only once a later one begins or a gap comes, so the last is still held
  // here.
  path.Flush();
  // No element at all when no waypoint has a value in this series.
  if (d.empty()) return;
  line.append(d).append("\"><title>").append(new_values ? "new values" : "current values");
  line.append("</title></path>");
  out.WriteLine(line);
}

// A tick under the area for each changed line, one per unit across, with
// the first change it stands for as its tooltip.
void WriteChanges(const PlotModel& model, const Area& area, LineWriter& out) {
  out.WriteLine(std::string("<g stroke=\"") + kChangedColour + "\" stroke-width=\"1.5\">");
  long last_column = -1;
  std::string line;
  for (std::size_t i = 0; i < model.racing.size(); ++i) {
    const PlotWaypoint& w = model.racing[i];
    const long column = std::lround(std::floor(area.X(i)));
    // Unchanged waypoints leave `last_column` alone, so they cannot hide a changed one in the same
    // column.
    if (!w.changed || column == last_column) continue;
    last_column = column;
    line = "<line x1=\"";
    AppendNumber(area.X(i), 1, &line);
    line.append("\" x2=\"");
    AppendNumber(area.X(i), 1, &line);
    line.append("\" y1=\"");
    AppendNumber(area.bottom + 3, 1, &line);
    line.append("\" y2=\"");
    AppendNumber(area.bottom + 11, 1, &line);
    line.append("\"><title>line ").append(std::to_string(w.line)).append(": ");
    if (w.old_is_text) {
      // This text comes from the file and may hold markup characters, hence the escaping.
      AppendQuoted(model.OldText(i), &line);
      line.append(" (no value number)");
    } else {
      line.append(w.has_old ? ValueText(w.old_value) : std::string("(none)"));
    }
    line.append(" -> ").append(ValueText(w.new_value)).append("</title></line>");
    out.WriteLine(line);
  }
  out.WriteLine("</g>");
}

void WriteValueAxis(const Area& area, LineWriter& out) {
  // A top of 1.25 gives lines at every quarter; a top of 10 gives a step of 3, so lines at 0, 3, 6
  // and 9 and none at the very top.
  const double step = area.top_value <= 2 ? 0.25 : std::ceil(area.top_value / 4);
  out.WriteLine(std::string("<g font-size=\"10\" text-anchor=\"end\" fill=\"") + kAxisTextColour +
                "\">");
  for (double v = 0; v <= area.top_value + 1e-9; v += step) {
    const std::string y = Number(area.Y(v), 1);
    out.WriteLine("<line x1=\"" + Number(area.left, 1) + "\" x2=\"" + Number(area.right, 1) +
                  "\" y1=\"" + y + "\" y2=\"" + y + "\" stroke=\"#e5e7eb\"/>");
    out.WriteLine("<text x=\"" + Number(area.left - 6, 1) + "\" y=\"" + Number(area.Y(v) + 3, 1) +
                  "\">" + Number(v, 2) + "</text>");
  }
  out.WriteLine("</g>");
}

// "line n" under the area at the labels' steps, those too close to the one
// before left out.
void WriteLineAxis(const PlotModel& model, const Area& area, LineWriter& out) {
  out.WriteLine(std::string("<g font-size=\"10\" text-anchor=\"middle\" fill=\"") +
                kAxisTextColour + "\">");
  // Far enough left that the first label is let through.
  double last_end = -1e300;
  for (std::size_t i = 0; i < model.racing.size(); ++i) {
    const PlotWaypoint& w = model.racing[i];
    if (!w.labelled) continue;
    const std::string text = "line " + std::to_string(w.line);
    // Half the label's width, estimated at 6.4 units a character since the text cannot be measured
    // here.
    const double half = 3.2 * static_cast<double>(text.size());
    if (area.X(i) - half < last_end + 6) continue;
    last_end = area.X(i) + half;
    out.WriteLine("<text x=\"" + Number(area.X(i), 1) + "\" y=\"" + Number(area.bottom + 24, 1) +
                  "\">" + text + "</text>");
  }
  out.WriteLine("</g>");
}

// `y` is the baseline of the text; the sample line runs 4 units above it, about the middle of the
// letters.
void WriteLegendItem(double x, double y, const char* colour, const char* text, LineWriter& out) {
  out.WriteLine("<line x1=\"" + Number(x, 1) + "\" x2=\"" + Number(x + 22, 1) + "\" y1=\"" +
                Number(y - 4, 1) + "\" y2=\"" + Number(y - 4, 1) + "\" stroke=\"" + colour +
                "\" stroke-width=\"2.5\"/>");
  out.WriteLine("<text x=\"" + Number(x + 28, 1) + "\" y=\"" + Number(y, 1) + "\">" + text +
                "</text>");
}

void WriteProfileLegend(const PlotModel& model, double left, double top, LineWriter& out) {
  out.WriteLine("<text x=\"" + Number(left, 1) + "\" y=\"" + Number(top + 14, 1) +
                "\" font-weight=\"bold\">Values along the racing line</text>");
  WriteLegendItem(left + 220, top + 14, kOldColour, "current values", out);
  if (!model.with_values) return;
  WriteLegendItem(left + 360, top + 14, kNewColour, "new values", out);
  WriteLegendItem(left + 480, top + 14, kChangedColour, "changed line (tick below)", out);
}

}  // namespace

void WriteProfile(const PlotModel& model, double left, double top, double width, LineWriter& out) {
  Area area;
  // The margins hold what is drawn outside the area: value labels on the left, the legend above,
  // ticks and line labels below. `width` must exceed the 52 units taken at the sides, or the
  // waypoints would run backwards.
  area.left = left + 44;
  area.right = left + width - 8;
  area.top = top + 34;
  area.bottom = top + kProfileHeight - 56;
  area.top_value = TopValue(model);
  // At least 1, so that a model with no waypoints still gets its axis without a division by zero
  // in X().
  area.count = std::max<std::size_t>(model.racing.size(), 1);
  WriteProfileLegend(model, left, top, out);
  WriteValueAxis(area, out);
  WriteSeries(model, area, false, out);
  if (model.with_values) {
    WriteSeries(model, area, true, out);
    WriteChanges(model, area, out);
  }
  WriteLineAxis(model, area, out);
}

}  // namespace vantrel
