#ifndef VANTREL_PLOT_SVG_DOCUMENT_H_
#define VANTREL_PLOT_SVG_DOCUMENT_H_

#include "plot/plot_model.h"
#include "text/line_writer.h"

namespace vantrel {

// Writes the whole picture as one self-contained SVG document: a title with
// the counts and a legend, the map seen from above (or, when the file has no
// positions, a note saying so) and the profile under it.
void WriteSvg(const PlotModel& model, LineWriter& out);

}  // namespace vantrel

#endif  // VANTREL_PLOT_SVG_DOCUMENT_H_
