#ifndef VANTREL_ENV_STATUS_H_
#define VANTREL_ENV_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// The outcome of an operation. A failed status carries a complete one-line
// message in the form "<what failed>: '<path>': <reason>" and a code that
// decides how the command line answers it.
class Status {
 public:
  enum class Code {
    kOk,
    // The arguments select no usage: the user is shown the usage text.
    kNoUsage,
    // A file could not be opened, created or replaced: the user is shown the
    // usage text as well as the message.
    kOpenFailed,
    // The arguments or the values were refused before any file was written.
    kRefused,
    // A read or write failed in the middle of a file.
    kIoFailed,
  };

  Status() = default;

  static Status Ok() { return Status(); }
  static Status NoUsage(std::string message) { return Status(Code::kNoUsage, std::move(message)); }
  static Status OpenFailed(std::string message) {
    return Status(Code::kOpenFailed, std::move(message));
  }
  static Status Refused(std::string message) { return Status(Code::kRefused, std::move(message)); }
  static Status IoFailed(std::string message) {
    return Status(Code::kIoFailed, std::move(message));
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

// Builds "<what>: '<path>': <reason>", the path and the reason shown as
// ShownText() shows them, so that the message stays one line.
std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason);

}  // namespace vantrel

#endif  // VANTREL_ENV_STATUS_H_
