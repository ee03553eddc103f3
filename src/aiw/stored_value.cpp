/*
 * Judges the value a waypoint already holds, by its number or by its text.
 */
#include "aiw/stored_value.h"

#include <cmath>

#include "aiw/value_text.h"

namespace vantrel {

bool HoldsValueNumber(const RacingWaypoint& w) {
  // "1e39" parses as a number but becomes infinity, which isfinite turns away.
  return w.has_value && w.value_is_number && std::isfinite(w.value);
}

bool ValueStays(const Track& track, const RacingWaypoint& w, const std::string& new_text) {
  if (!w.has_value) return false;
  if (w.value_is_number) return ValueText(w.value) == new_text;
  return track.Text(w) == new_text;
}

}  // namespace vantrel
