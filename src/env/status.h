#ifndef VANTREL_ENV_STATUS_H_
#define VANTREL_ENV_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// The outcome of an operation: a code that names what happened, and a
// one-line message.
//
// The file layer reports facts of the system: which operation failed, on
// which path, and the system's reason; its message is "'<path>': <reason>".
// The usages turn that into what the user reads with Described(), which
// gives "<what failed>: '<path>': <reason>". What the command line answers
// to each code is the command line's own business.
class Status {
 public:
  enum class Code {
    kOk,
    kNoUsage,  // the arguments select no usage
    kRefused,  // the input was refused before anything was written
    // A file could not be put to use.
    kOpenFailed,    // an existing file could not be opened
    kCreateFailed,  // a file could not be created
    kRenameFailed,  // a finished file could not be put in place
    kLinkNotFollowed,  // a link in a shared folder that the user may not follow
    kFileInUse,     // another program holds the file, perhaps only for a moment
    // A file failed part-way through.
    kReadFailed,
    kWriteFailed,
    kSyncFailed,
    kCloseFailed,
    kSetAttributesFailed,
    kOutOfMemory,
  };

  Status() = default;
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  static Status Ok() { return Status(); }
  static Status NoUsage(std::string message) { return Status(Code::kNoUsage, std::move(message)); }
  static Status Refused(std::string message) { return Status(Code::kRefused, std::move(message)); }
  // A failed operation of the system on `path` ("" for standard output).
  static Status System(Code code, std::string_view path, std::string_view reason);

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // The path and the reason of a System() status.
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

  // The same failure told as "<what>: '<path>': <reason>", or as
  // "<what> standard output: <reason>" when it has no path. An ok status
  // stays as it is.
  Status Described(std::string_view what) const;

 private:
  Code code_ = Code::kOk;
  std::string message_;
  std::string path_;
  std::string reason_;
};

// Builds "<what>: '<path>': <reason>", the path and the reason shown as
// ShownText() shows them, so that the message stays one line.
std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason);

}  // namespace vantrel

#endif  // VANTREL_ENV_STATUS_H_
