#ifndef VANTREL_ENV_STATUS_H_
#define VANTREL_ENV_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// What the system did in an operation: done, or a code that names the
// operation that failed, and a one-line message.
//
// The file layer reports facts of the system: the operation that failed
// (its code), the path it was given ("" for standard output) and the
// system's reason. It words nothing and refuses nothing: the usages put
// such a fact in the user's words (see usages/file_message.h), and until
// then its message is the bare reason; their refusals are theirs (see
// usages/outcome.h). What the command line answers to each code is the
// command line's own business.
class Status {
 public:
  enum class Code {
    kOk,
    // What the system failed to do with a file, as the file layer reports it.
    kOpenFailed,           // open an existing file or folder
    kCreateFailed,         // create a file, or find the folder for one
    kRenameFailed,         // rename a finished file over the one it replaces
    kFileInUse,            // rename, while another program holds the file for a moment
    kLinkNotFollowed,      // follow a link another user made in a shared folder
    kReadFailed,           // read from a file
    kWriteFailed,          // write to a file
    kSyncFailed,           // make a file or a folder durable
    kCloseFailed,          // close a file
    kSetAttributesFailed,  // give a file its permissions, owner or attributes
    kOutOfMemory,
  };

  Status() = default;
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  static Status Ok() { return Status(); }
  // A failed operation of the system on `path` ("" for standard output).
  static Status System(Code code, std::string_view path, std::string_view reason);

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // The path and the reason of a System() status.
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  Code code_ = Code::kOk;
  std::string message_;
  std::string path_;
  std::string reason_;
};

}  // namespace vantrel

#endif  // VANTREL_ENV_STATUS_H_
