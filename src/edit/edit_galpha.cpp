#include "edit/edit_galpha.h"

namespace vantrel {

// The page writer is not part of this build yet: the command is refused
// before any file is opened.
Status EditGalpha(Env& /*env*/, const std::string* /*values_path*/, const std::string& aiw_path,
                  const std::string& /*page_path*/) {
  return Status::Refused(
      FileMessage("cannot write the editor page", aiw_path, "not available in this build"));
}

}  // namespace vantrel
