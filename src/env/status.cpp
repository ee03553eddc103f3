#include "env/status.h"

namespace vantrel {

std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason) {
  std::string message;
  message.reserve(what.size() + path.size() + reason.size() + 6);
  message.append(what).append(": '").append(path).append("': ").append(reason);
  return message;
}

}  // namespace vantrel
