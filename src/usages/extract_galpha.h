#ifndef VANTREL_USAGES_EXTRACT_GALPHA_H_
#define VANTREL_USAGES_EXTRACT_GALPHA_H_

#include <string>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// The first usage: writes the galpha value of every racing-line waypoint of
// the AIW file, one per line, to the values file or, when `values_path` is
// null, to standard output.
//
// A values file is written beside itself and put in place only once the AIW
// file has been read to its end, so a failure leaves an existing values
// file as it was. A values path that names the AIW file is refused.
Status ExtractGalphaValues(Env& env, const std::string& aiw_path, const std::string* values_path);

}  // namespace vantrel

#endif  // VANTREL_USAGES_EXTRACT_GALPHA_H_
