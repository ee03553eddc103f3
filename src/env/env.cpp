#include "env/env.h"

namespace vantrel {

std::string_view RoleName(FileRole role) {
  return role == FileRole::kAiw ? "AIW file" : "values file";
}

}  // namespace vantrel
