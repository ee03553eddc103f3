#include "env/status.h"

#include "env/shown_text.h"

namespace vantrel {

std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason) {
  std::string message;
  message.reserve(what.size() + path.size() + reason.size() + 6);
  message.append(what)
      .append(": '")
      .append(ShownText(path))
      .append("': ")
      .append(ShownText(reason));
  return message;
}

}  // namespace vantrel
