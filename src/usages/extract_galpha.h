#ifndef VANTREL_USAGES_EXTRACT_GALPHA_H_
#define VANTREL_USAGES_EXTRACT_GALPHA_H_

#include <string>

#include "aiw/waypoint_scanner.h"
#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// The first usage: writes the galpha value of every racing-line waypoint of
// the AIW file, one per line, to the values file or, when `values_path` is
// null, to standard output.
//
// A values file is written beside itself and put in place only once the AIW
// file has been read to its end, so a failure leaves an existing values
// file as it was. A values path that names the AIW file is refused.
//
// Racing-line waypoints without a value a write-back would read get no line
// or a line it ignores; once the values are written, a warning on standard
// error says how many and which is the first.
Outcome ExtractGalphaValues(Env& env, const std::string& aiw_path, const std::string* values_path);

// The warning about the racing-line waypoints that a round trip through a
// values file would shift: "2 racing-line waypoints have no value a
// write-back would read (the first is racing-line waypoint 2, AIW line
// 17): written back, the later values would move to earlier waypoints".
std::string RoundTripWarning(const RoundTripGaps& gaps);

}  // namespace vantrel

#endif  // VANTREL_USAGES_EXTRACT_GALPHA_H_
