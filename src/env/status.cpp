/*
 * Builds statuses for failed system operations.
 */
#include "env/status.h"

namespace vantrel {

Status Status::System(Code code, std::string_view path, std::string_view reason) {
  // Both views are copied, so callers may free them.
  Status status(code, std::string(reason));
  status.path_ = path;
  status.reason_ = reason;
  return status;
}

}  // namespace vantrel
