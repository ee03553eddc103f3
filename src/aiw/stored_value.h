#ifndef VANTREL_AIW_STORED_VALUE_H_
#define VANTREL_AIW_STORED_VALUE_H_

#include <string>

#include "aiw/track.h"

namespace vantrel {

// Whether the value text `w` holds reads as a value number that a float
// holds: "-0.5", "abc" and "1e39" do not, and stand for no value.
bool HoldsValueNumber(const RacingWaypoint& w);

// Whether the old value of `w` would be written as `new_text`: the text the
// old value text gets under the write-back's value-text rule is the same.
bool ValueStays(const Track& track, const RacingWaypoint& w, const std::string& new_text);

}  // namespace vantrel

#endif  // VANTREL_AIW_STORED_VALUE_H_
