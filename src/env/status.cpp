#include "env/status.h"

#include "env/shown_text.h"

namespace vantrel {

Status Status::System(Code code, std::string_view path, std::string_view reason) {
  std::string message;
  if (path.empty()) {
    message.append("standard output: ").append(ShownText(reason));
  } else {
    message.append("'").append(ShownText(path)).append("': ").append(ShownText(reason));
  }
  Status status(code, std::move(message));
  status.path_ = path;
  status.reason_ = reason;
  return status;
}

Status Status::Described(std::string_view what) const {
  if (ok()) return *this;
  Status described = *this;
  if (path_.empty()) {
    described.message_.assign(what).append(" standard output: ").append(ShownText(reason_));
  } else {
    described.message_ = FileMessage(what, path_, reason_);
  }
  return described;
}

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
