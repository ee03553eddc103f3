#ifndef VANTREL_PLOT_SVG_PROFILE_H_
#define VANTREL_PLOT_SVG_PROFILE_H_

#include "plot/plot_model.h"
#include "text/line_writer.h"

namespace vantrel {

// The height the profile takes, its legend and axis texts included.
inline constexpr double kProfileHeight = 280;

// Writes the profile: the racing line's waypoints across, their values up;
// the current values and, with a values file, the new ones, the changed
// lines marked. A line holds at most two points per half unit across, so
// its size does not grow with the track.
void WriteProfile(const PlotModel& model, double left, double top, double width, LineWriter& out);

}  // namespace vantrel

#endif  // VANTREL_PLOT_SVG_PROFILE_H_
