#ifndef VANTREL_GALPHA_VALUES_FILE_H_
#define VANTREL_GALPHA_VALUES_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// The accepted values of a values file, in order, and the line (from 1,
// blank and ignored lines counted) each stands on.
struct ValuesFile {
  std::vector<float> values;
  std::vector<std::uint64_t> lines;
};

// Reads the values file as the write-back takes it: a line whose first byte
// after its leading white space is a digit gives the value number it starts
// with; a blank line is passed over; any other line is ignored with a
// warning on standard error. A value too large for a float is refused.
Status ReadValuesFile(Env& env, const std::string& path, ValuesFile* values);

// Writes "vantrel: <message>" as one line on standard error.
void Warn(Env& env, std::string_view message);

// Warns when the count of values differs from the count of racing-line
// waypoints they are written to.
void WarnOfValueCount(Env& env, std::size_t values, std::uint64_t racing_waypoints);

}  // namespace vantrel

#endif  // VANTREL_GALPHA_VALUES_FILE_H_
