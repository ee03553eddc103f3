#ifndef VANTREL_USAGES_DRY_RUN_H_
#define VANTREL_USAGES_DRY_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "aiw/track.h"
#include "env/env.h"
#include "usages/outcome.h"
#include "usages/values_file.h"

namespace vantrel {

// A racing-line waypoint whose value a write-back would change.
struct ValueChange {
  std::uint64_t line = 0;  // of the values file
  std::string old_text;    // folded, as the AIW file has it; "" for none
  std::string new_text;
};

// What writing `values` into `track` would do.
struct WriteBackPreview {
  std::uint64_t unchanged = 0;
  std::vector<ValueChange> changes;
  // Racing-line waypoints beyond the values: they would have no galpha line.
  std::uint64_t without_galpha = 0;
};

// A value changes when the text the write-back writes differs from the one
// the old value text gets under the same rule; a waypoint without a value
// that gets one changes too.
WriteBackPreview PreviewWriteBack(const Track& track, const ValuesFile& values);

// The second usage without writing: every check it makes before it writes
// (the values file read and checked, the AIW file read, and whether it
// could be replaced), then a summary (among it how many lines would get
// CR LF as their new line end) and one line per changed value on standard
// output. Creates and changes no file.
Outcome DryRunGalpha(Env& env, const std::string& values_path, const std::string& aiw_path);

}  // namespace vantrel

#endif  // VANTREL_USAGES_DRY_RUN_H_
