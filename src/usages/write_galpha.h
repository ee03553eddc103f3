#ifndef VANTREL_USAGES_WRITE_GALPHA_H_
#define VANTREL_USAGES_WRITE_GALPHA_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// The second usage: rewrites the AIW file so that its racing-line waypoints
// carry the values of the values file, in order. Every galpha line is
// dropped; each racing-line waypoint, while values remain, gets a new one
// directly before its ptrs line; every other line is kept as read, and every
// line ends in CR LF.
//
// The new content streams into a temporary file that replaces the AIW file
// only when it is complete, so any failure leaves the AIW file as it was.
// The values file is read and checked first (see values_file.h), then an
// AIW file saved as UTF-16 is refused, before anything is written. A count
// of values that differs from the count of racing-line waypoints is warned
// about on standard error.
Outcome WriteGalphaValues(Env& env, const std::string& values_path, const std::string& aiw_path);

// The warning when the counts differ: "1 value for 2 racing-line waypoints",
// "2 values for 1 racing-line waypoint".
std::string CountMismatch(std::size_t values, std::uint64_t waypoints);

}  // namespace vantrel

#endif  // VANTREL_USAGES_WRITE_GALPHA_H_
