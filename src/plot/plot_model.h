#ifndef VANTREL_PLOT_PLOT_MODEL_H_
#define VANTREL_PLOT_PLOT_MODEL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aiw/track.h"
#include "usages/values_file.h"

namespace vantrel {

// A waypoint of the racing line as the picture shows it.
struct PlotWaypoint {
  std::uint64_t line = 0;  // its "line n", 0 for none
  float x = 0;
  float z = 0;
  float old_value = 0;  // the AIW file's value, when it reads as a number
  float new_value = 0;  // the values file's, when there is one
  bool has_position = false;
  bool has_old = false;
  // The AIW file holds a value text that reads as no value number: "-0.5".
  bool old_is_text = false;
  bool has_new = false;
  bool changed = false;   // the write-back would write another value text
  bool labelled = false;  // has a "line n" label, on the map and under the profile
};

// What the picture shows: the AIW file as it is or, with a values file, as
// writing that file's values would make it.
struct PlotModel {
  std::string aiw_name;     // the AIW file's name without its folders
  std::string values_name;  // the same of the values file, "" for none
  std::vector<PlotWaypoint> racing;
  // The value texts of the waypoints whose `old_is_text`, by index into
  // `racing`, in order.
  std::vector<std::pair<std::size_t, std::string>> old_texts;
  std::vector<OtherPoint> others;
  std::uint64_t values = 0;  // values of the values file, or held by the AIW file
  std::uint64_t other_waypoints = 0;
  std::uint64_t changed = 0;
  bool has_positions = false;
  bool with_values = false;  // drawn with the values of a values file

  // The value the groove shows: the new one with a values file.
  bool HasShown(const PlotWaypoint& w) const { return with_values ? w.has_new : w.has_old; }
  float Shown(const PlotWaypoint& w) const { return with_values ? w.new_value : w.old_value; }
  // The value text of racing-line waypoint `i` when it is no value number,
  // else "".
  std::string_view OldText(std::size_t i) const;
};

// With `values`, a waypoint's line is the values-file line of the value it
// gets; without, the line on which the first usage writes its value. The
// numbered waypoints are labelled at the steps LabelStep() gives.
PlotModel BuildPlotModel(const Track& track, const ValuesFile* values, const std::string& aiw_path,
                         const std::string& values_path);

}  // namespace vantrel

#endif  // VANTREL_PLOT_PLOT_MODEL_H_
