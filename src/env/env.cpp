/*
 * Names a file role in static text that never expires.
 */
#include "env/env.h"

namespace vantrel {

std::string_view RoleName(FileRole role) {
  switch (role) {
    case FileRole::kAiw:
      return "AIW file";
    case FileRole::kValues:
      return "values file";
    case FileRole::kPicture:
      // Shares the final return with any unlisted value.
      break;
  }
  return "picture";
}

}  // namespace vantrel
