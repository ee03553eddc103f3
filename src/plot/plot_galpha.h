#ifndef VANTREL_PLOT_PLOT_GALPHA_H_
#define VANTREL_PLOT_PLOT_GALPHA_H_

#include <string>
#include <string_view>

#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// The picture of an AIW file goes beside it when none is named, its ".aiw"
// replaced by this.
inline constexpr std::string_view kPictureSuffix = ".galpha.svg";

// Draws the groove of the racing line as an SVG picture: of the AIW file as
// it is or, with `values_path`, as writing that values file would make it
// (read with every rule and refusal of the write-back). The picture replaces
// `picture_path` as a values file would, or goes to the default path
// (DefaultOutputPath() with kPictureSuffix), which is then printed when
// standard output was not closed at the start. A picture path that names
// the AIW file or the values file is refused. No other file is created or
// changed. Without a values file, the first usage's warning about
// racing-line waypoints without a value a write-back would read is given
// as well.
Outcome PlotGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                   const std::string& picture_path);

}  // namespace vantrel

#endif  // VANTREL_PLOT_PLOT_GALPHA_H_
