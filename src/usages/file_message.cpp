/*
 * Builds the one-line messages about files, passing paths, reasons and quoted lines through the
 * ShownText() family, while `what` goes in as it is and so must already be printable.
 */
#include "usages/file_message.h"

#include "env/shown_text.h"

namespace vantrel {

std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason) {
  std::string message;
  // The 6 covers the two three-character separators. It is only a hint, since an escaped control
  // byte grows to four characters.
  message.reserve(what.size() + path.size() + reason.size() + 6);
  message.append(what)
      .append(": '")
      .append(ShownText(path))
      .append("': ")
      .append(ShownText(reason));
  return message;
}

std::string LineMessage(std::string_view path, std::uint64_t line, std::string_view what,
                        std::string_view text) {
  std::string message = ShownText(path);
  message.append(":").append(std::to_string(line)).append(": ").append(what).append(": '");
  message.append(ShownLine(text)).append("'");
  return message;
}

Status Told(const Status& status, std::string_view what, std::string_view path) {
  if (status.ok()) return status;
  return Status(status.code(), FileMessage(what, path, status.reason()));
}

Status Told(const Status& status, std::string_view what) {
  // Only a failure without a path goes on to the standard output wording. A caller whose typed
  // path may be empty needs the overload that takes the path.
  if (status.ok() || !status.path().empty()) return Told(status, what, status.path());
  std::string message(what);
  message.append(" standard output: ").append(ShownText(status.reason()));
  return Status(status.code(), std::move(message));
}

}  // namespace vantrel
