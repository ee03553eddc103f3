#include "plot/svg_document.h"

#include <string>

#include "plot/svg_map.h"
#include "plot/svg_profile.h"
#include "plot/svg_text.h"

namespace vantrel {
namespace {

constexpr double kWidth = 1040;
constexpr double kMargin = 20;
constexpr double kMapTop = 84;
constexpr double kMostMapHeight = 760;

std::string Number(double value) {
  std::string text;
  AppendNumber(value, 1, &text);
  return text;
}

std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Heading(const PlotModel& model) {
  std::string heading;
  AppendEscaped(model.aiw_name, &heading);
  if (!model.with_values()) return heading + ": the groove of the racing line";
  heading.append(" with the values of ");
  AppendEscaped(model.values_name, &heading);
  return heading;
}

std::string Counts(const PlotModel& model) {
  std::string counts = Count(model.racing.size(), "racing-line waypoint", "racing-line waypoints") +
                       ", " + Count(model.values, "value", "values") + ", " +
                       Count(model.other_waypoints, "waypoint", "waypoints") + " on other paths";
  if (model.with_values()) {
    counts += "; " + Count(model.changed, "value changes", "values change");
  }
  return counts;
}

void WriteHeader(const PlotModel& model, double height, LineWriter& out) {
  const std::string h = Number(height);
  out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.WriteLine("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) +
                "\" height=\"" + h + "\" viewBox=\"0 0 " + Number(kWidth) + " " + h +
                "\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"12\">");
  out.WriteLine("<title>" + Heading(model) + "</title>");
  out.WriteLine("<rect width=\"" + Number(kWidth) + "\" height=\"" + h + "\" fill=\"#ffffff\"/>");
  out.WriteLine("<text x=\"20\" y=\"30\" font-size=\"18\" font-weight=\"bold\">" + Heading(model) +
                "</text>");
  out.WriteLine("<text x=\"20\" y=\"50\" fill=\"#374151\">" + Counts(model) + "</text>");
}

void WriteMapLegend(LineWriter& out) {
  out.WriteLine("<g font-size=\"11\" fill=\"#374151\">");
  out.WriteLine(
      "<line x1=\"20\" x2=\"44\" y1=\"68\" y2=\"68\" stroke=\"#dfe4ea\" "
      "stroke-width=\"11\"/><line x1=\"20\" x2=\"44\" y1=\"68\" y2=\"68\" "
      "stroke=\"#262626\" stroke-width=\"5\" stroke-opacity=\"0.6\"/>");
  out.WriteLine(
      "<text x=\"50\" y=\"72\">racing line: the darker, the higher the groove "
      "value</text>");
  out.WriteLine(
      "<line x1=\"372\" x2=\"396\" y1=\"68\" y2=\"68\" stroke=\"#b03030\" "
      "stroke-width=\"2\" stroke-dasharray=\"5 4\"/>");
  out.WriteLine("<text x=\"402\" y=\"72\">no value</text>");
  out.WriteLine(
      "<line x1=\"480\" x2=\"504\" y1=\"68\" y2=\"68\" stroke=\"#8f8f8f\" "
      "stroke-width=\"1.3\"/>");
  out.WriteLine("<text x=\"510\" y=\"72\">other paths (pit lane, stalls)</text>");
  out.WriteLine(
      "<circle cx=\"716\" cy=\"68\" r=\"6\" fill=\"none\" stroke=\"#1a7f37\" "
      "stroke-width=\"3\"/><text x=\"728\" y=\"72\">start</text>");
  out.WriteLine("<text x=\"780\" y=\"72\">(point at the line: its value)</text>");
  out.WriteLine("</g>");
}

}  // namespace

void WriteSvg(const PlotModel& model, LineWriter& out) {
  const double width = kWidth - 2 * kMargin;
  MapFrame frame;
  double profile_top = kMapTop;
  if (model.has_positions) {
    frame = FitMap(model, kMargin, kMapTop, width, kMostMapHeight);
    profile_top = kMapTop + frame.height + 16;
  } else {
    profile_top = kMapTop + 24;
  }
  WriteHeader(model, profile_top + kProfileHeight, out);
  if (model.has_positions) {
    WriteMapLegend(out);
    WriteMap(model, frame, out);
  } else {
    std::string note = "<text x=\"20\" y=\"80\" fill=\"#b03030\">";
    AppendEscaped(model.aiw_name, &note);
    note.append(" has no positions (no wp_pos lines): there is no map to draw.</text>");
    out.WriteLine(note);
  }
  WriteProfile(model, kMargin, profile_top, width, out);
  out.WriteLine("</svg>");
}

}  // namespace vantrel
