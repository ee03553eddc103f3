#ifndef VANTREL_EDIT_EDIT_GALPHA_H_
#define VANTREL_EDIT_EDIT_GALPHA_H_

#include <string>
#include <string_view>

#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// The editor page of an AIW file goes beside it when none is named, its
// ".aiw" replaced by this.
inline constexpr std::string_view kPageSuffix = ".galpha.html";

// Writes the editor page of the racing line's values: those of the AIW
// file or, with `values_path`, those of that values file (read with every
// rule and refusal of the write-back). The page replaces `page_path`
// without a sync, or goes to the default path (DefaultOutputPath() with
// kPageSuffix), which is then printed. A page path that names the AIW file or the values file is
// refused. No other file is created or changed.
Outcome EditGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                   const std::string& page_path);

}  // namespace vantrel

#endif  // VANTREL_EDIT_EDIT_GALPHA_H_
