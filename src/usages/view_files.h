#ifndef VANTREL_USAGES_VIEW_FILES_H_
#define VANTREL_USAGES_VIEW_FILES_H_

#include <string>
#include <string_view>

#include "aiw/track.h"
#include "env/env.h"
#include "env/status.h"
#include "usages/outcome.h"
#include "usages/values_file.h"

namespace vantrel {

// What a view of an AIW file (the picture, the editor page) reads, and the
// file it writes.
struct ViewFiles {
  ValuesFile values;  // empty without a values file
  Track track;
  std::string output;  // the path named, or the default one beside the AIW file
  // Kept apart from the track, which a view may let go before it writes.
  RoundTripGaps gaps;
};

// Reads what a view shows: the values file, when there is one, by every
// rule of the second usage (standard output or error that is it refused
// first), then the AIW file. Settles the path the view writes, `kind` of
// file ("picture", "page"): `output_path`, or beside the AIW file with
// `suffix` when that is empty; refuses one that names the AIW file or the
// values file, by name or as the same file (links followed).
Outcome ReadViewFiles(Env& env, const std::string* values_path, const std::string& aiw_path,
                      const std::string& output_path, std::string_view suffix,
                      std::string_view kind, ViewFiles* files);

// What a view says once its file is in place: the first usage's warning
// when it showed the AIW file's own values, then the path of a file it
// named itself, on standard output (nothing when that is closed).
Status TellViewWritten(Env& env, const std::string* values_path, const std::string& output_path,
                       const ViewFiles& files);

}  // namespace vantrel

#endif  // VANTREL_USAGES_VIEW_FILES_H_
