#ifndef VANTREL_ENV_ENV_H_
#define VANTREL_ENV_ENV_H_

// The narrow interface between the tool and the operating system. Paths are
// UTF-8 byte strings on every platform; each implementation converts them to
// what its system takes. No system header is included here.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "env/status.h"

namespace vantrel {

// A file read from start to end.
class InputFile {
 public:
  virtual ~InputFile() = default;

  // Reads up to `size` bytes into `buffer` and stores the count in `*count`;
  // a count of 0 means the end of the file. A failure is a kIoFailed status.
  virtual Status Read(char* buffer, std::size_t size, std::size_t* count) = 0;
};

// A file being written. Writes are unbuffered: callers buffer (see
// LineWriter). A file that replaces another takes effect only on Commit();
// destroying it uncommitted removes what it wrote and leaves the target as
// it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;

  // Writes all of `data`. A failure is a kIoFailed status.
  virtual Status Write(std::string_view data) = 0;

  // Makes what was written durable and puts it in place: for a replacement,
  // syncs and closes the temporary file, gives it the target's permission
  // bits and renames it over the target; for a direct file, closes it.
  virtual Status Commit() = 0;

  // Whether each line should be shown at once (a terminal).
  virtual bool IsInteractive() const { return false; }
};

// What a file the tool is about to replace is.
enum class FileRole { kAiw, kValues, kPicture };

class Env {
 public:
  virtual ~Env() = default;

  // The environment of the running process.
  static Env& Default();

  // Opens an existing file for reading. A directory, a missing file or any
  // other failure to open is a kOpenFailed status naming `path`.
  virtual Status OpenForReading(const std::string& path, FileRole role,
                                std::unique_ptr<InputFile>* file) = 0;

  // Opens a writer whose content replaces `path` on Commit(). A regular
  // file (or a new one) is written to a temporary file in the folder of the
  // real file, symbolic links followed and kept; an existing target that is
  // not a regular file (a device, a pipe, a terminal) is written directly.
  // With `must_exist`, the target must be an existing file that could be
  // opened for writing; it is checked without being truncated.
  virtual Status OpenForReplacing(const std::string& path, FileRole role, bool must_exist,
                                  std::unique_ptr<OutputFile>* file) = 0;

  // Checks, creating and changing nothing, that an existing `path` could
  // be replaced as OpenForReplacing(path, role, true, ...) would replace
  // it: it can be opened for writing, and a new file could be made in the
  // folder of the real file. What only writing shows (a full disk) stays
  // unknown.
  virtual Status CheckReplaceable(const std::string& path, FileRole role) = 0;

  // Sets `*same` when both paths name one existing file after links are
  // followed. A path that does not exist is not the same as any other.
  virtual Status IsSameFile(const std::string& a, const std::string& b, bool* same) = 0;

  // The process's standard output. Never committed; flushed by the caller.
  virtual OutputFile& StandardOutput() = 0;

  // Writes a message to standard error at once; failures are ignored, since
  // there is nowhere left to report them.
  virtual void WriteStandardError(std::string_view text) = 0;
};

// The words used for each role in messages: "AIW file", "values file" or
// "picture".
std::string_view RoleName(FileRole role);

}  // namespace vantrel

#endif  // VANTREL_ENV_ENV_H_
