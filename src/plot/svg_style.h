#ifndef VANTREL_PLOT_SVG_STYLE_H_
#define VANTREL_PLOT_SVG_STYLE_H_

#include <string_view>

namespace vantrel {

// Colours that more than one part of the picture uses.
// Text beside the drawing: the counts, the map's legend.
inline constexpr std::string_view kSecondaryTextColour = "#374151";
// What the file lacks: a waypoint's value, the positions of a map.
inline constexpr std::string_view kMissingColour = "#b03030";

}  // namespace vantrel

#endif  // VANTREL_PLOT_SVG_STYLE_H_
