/*
 * Lays out the picture from top to bottom and writes it as one SVG element. The map's height
 * depends on the shape of the track, so the map is fitted before anything is written: the header
 * already states the total height. The legend, map or note, and profile then follow in that order,
 * and the closing tag comes last.
 */
#include "plot/svg_document.h"

#include <string>

#include "plot/svg_map.h"
#include "plot/svg_profile.h"
#include "plot/svg_style.h"
#include "plot/svg_text.h"
#include "usages/message_line.h"

namespace vantrel {
namespace {

constexpr double kWidth = 1040;
constexpr double kMargin = 20;
constexpr double kMapTop = 84;
constexpr double kMostMapHeight = 760;

std::string Heading(const PlotModel& model) {
  std::string heading;
  // File names may hold characters such as & or <, which would break the XML. The result goes
  // unchanged into both the title element and the visible heading.
  AppendEscaped(model.aiw_name, &heading);
  if (!model.with_values) return heading + ": the groove of the racing line";
  heading.append(" with the values of ");
  AppendEscaped(model.values_name, &heading);
  return heading;
}

std::string Counts(const PlotModel& model) {
  std::string counts =
      Counted(model.racing.size(), "racing-line waypoint", "racing-line waypoints") + ", " +
      Counted(model.values, "value", "values") + ", " +
      Counted(model.other_waypoints, "waypoint", "waypoints") + " on other paths";
  if (model.with_values) {
    // Only a values file can change values, so the count is left out without one.
    counts += "; " + Counted(model.changed, "value changes", "values change");
  }
  return counts;
}

void WriteHeader(const PlotModel& model, double height, LineWriter& out) {
  const std::string h = Number(height, 1);
  out.WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.WriteLine("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth, 1) +
                "\" height=\"" + h + "\" viewBox=\"0 0 " + Number(kWidth, 1) + " " + h +
                "\" font-family=\"Arial, Helvetica, sans-serif\" font-size=\"12\">");
  out.WriteLine("<title>" + Heading(model) + "</title>");
  out.WriteLine("<rect width=\"" + Number(kWidth, 1) + "\" height=\"" + h +
                "\" fill=\"#ffffff\"/>");
  out.WriteLine("<text x=\"20\" y=\"30\" font-size=\"18\" font-weight=\"bold\">" + Heading(model) +
                "</text>");
  out.WriteLine("<text x=\"20\" y=\"50\" fill=\"" + std::string(kSecondaryTextColour) + "\">" +
                Counts(model) + "</text>");
}

}  // namespace

void WriteSvg(const PlotModel& model, LineWriter& out) {
  const double width = kWidth - 2 * kMargin;
  MapFrame frame;
  double profile_top = kMapTop;
  if (model.has_positions) {
    // The drawing area is 1040 - 2 * 20 = 1000 wide. The frame's height comes out of the fit and
    // is at most kMostMapHeight.
    frame = FitMap(model, kMargin, kMapTop, width, kMostMapHeight);
    profile_top = kMapTop + frame.height + 16;
  } else {
    // Leaves room for the one-line note that replaces the map: the profile starts at 84 + 24 =
    // 108.
    profile_top = kMapTop + 24;
  }
  // The profile is the lowest element, so its bottom edge is the height of the document.
  WriteHeader(model, profile_top + kProfileHeight, out);
  if (model.has_positions) {
    WriteMapLegend(out);
    WriteMap(model, frame, out);
  } else {
    WriteNoMapNote(model, out);
  }
  WriteProfile(model, kMargin, profile_top, width, out);
  out.WriteLine("</svg>");
}

}  // namespace vantrel
