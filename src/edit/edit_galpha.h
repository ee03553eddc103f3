#ifndef VANTREL_EDIT_EDIT_GALPHA_H_
#define VANTREL_EDIT_EDIT_GALPHA_H_

#include <string>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// Writes the editor page of the AIW file at `aiw_path`: one HTML file in
// which the racing line's values are edited in a browser and saved as a
// values file. With `values_path` (null without a values file) the page
// starts from that file's values. The page goes to `page_path`, or beside
// the AIW file when it is empty.
Status EditGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                  const std::string& page_path);

}  // namespace vantrel

#endif  // VANTREL_EDIT_EDIT_GALPHA_H_
