#ifndef VANTREL_PLOT_SVG_MAP_H_
#define VANTREL_PLOT_SVG_MAP_H_

#include <cstddef>

#include "plot/plot_model.h"
#include "text/line_writer.h"

namespace vantrel {

// Beyond this many stretches, neighbours are drawn in groups.
inline constexpr std::size_t kMostStretches = 20000;

// Beyond this many points, the racing line and the other paths are drawn
// through one point in so many (each stretch and each run of another path
// keeps its ends), so that the picture's size is bounded on any track.
inline constexpr std::size_t kMostPoints = 20000;

// Where the map lies in the picture: x to the right, z up the page, one
// scale for both.
struct MapFrame {
  double min_x = 0;
  double max_z = 0;
  double scale = 1;
  double left = 0;  // of the map's area, padding included
  double top = 0;
  double width = 0;
  double height = 0;
  double padding = 0;

  double X(double x) const { return left + padding + (x - min_x) * scale; }
  double Y(double z) const { return top + padding + (max_z - z) * scale; }
};

// Fits every position of the model into `width` and at most `max_height`.
MapFrame FitMap(const PlotModel& model, double left, double top, double width, double max_height);

// Writes the legend of the map, in the band above it.
void WriteMapLegend(LineWriter& out);

// Writes, in place of the legend and the map, the note that the AIW file
// has no positions.
void WriteNoMapNote(const PlotModel& model, LineWriter& out);

// Writes the map: the racing line as a ribbon with the groove over it,
// the other paths, the start and the "line n" labels.
void WriteMap(const PlotModel& model, const MapFrame& frame, LineWriter& out);

}  // namespace vantrel

#endif  // VANTREL_PLOT_SVG_MAP_H_
