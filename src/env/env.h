#ifndef VANTREL_ENV_ENV_H_
#define VANTREL_ENV_ENV_H_

// The narrow interface between the tool and the operating system. Paths are
// UTF-8 byte strings on every platform; each implementation converts them to
// what its system takes. Failures are facts of the system: a code for the
// operation that failed, the path and the system's reason (see Status).
// Nothing here knows what the files are for. No system header is included.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "env/status.h"

namespace vantrel {

// What a path names, links followed.
struct FileFacts {
  enum class Type { kMissing, kRegular, kFolder, kOther };

  Type type = Type::kMissing;
  // The file's identity: device and inode, or volume and file index.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // The permission bits and owner on POSIX; the attributes on Windows.
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  // The mount the file is reached through (a Linux mount ID), or 0 where
  // the system does not tell: a file mounted on its own has one of its own
  // even on the same device as its folder.
  std::uint64_t mount = 0;
  // A folder in which only a file's owner, the folder's owner or a
  // privileged user may rename over a file or remove it (POSIX).
  bool sticky = false;

  bool exists() const { return type != Type::kMissing; }
  // Whether both name one existing file (devices and pipes included).
  bool SameFileAs(const FileFacts& other) const {
    return exists() && other.exists() && device == other.device && inode == other.inode;
  }
};

// A file read from start to end.
class InputFile {
 public:
  virtual ~InputFile() = default;

  // Reads up to `size` bytes into `buffer` and stores the count in `*count`;
  // a count of 0 means the end of the file. A failure is kReadFailed.
  virtual Status Read(char* buffer, std::size_t size, std::size_t* count) = 0;
};

// A file being written. Writes are unbuffered: callers buffer (see
// LineWriter). Destroying a file that was not closed closes it.
class OutputFile {
 public:
  virtual ~OutputFile() = default;

  // Writes all of `data`. A failure is kWriteFailed.
  virtual Status Write(std::string_view data) = 0;

  // Makes what was written durable. A failure is kSyncFailed.
  virtual Status Sync() = 0;

  // Closes the file; nothing for one the caller did not open. A failure is
  // kCloseFailed.
  virtual Status Close() = 0;

  // Whether each line should be shown at once (a terminal).
  virtual bool IsInteractive() const { return false; }
};

// A folder opened to replace a file in it: every name is a plain name in
// the folder, reached relative to it, so no path grows past the system's
// limit however deep the folder lies.
class Folder {
 public:
  virtual ~Folder() = default;

  // The folder as shown to the user: "." or a path ending in a separator.
  virtual const std::string& shown_path() const = 0;

  // Facts about `name` in the folder; a missing one is kMissing, no error.
  virtual Status GetFacts(const std::string& name, FileFacts* facts) = 0;

  // Facts about the folder itself.
  virtual Status GetOwnFacts(FileFacts* facts) = 0;

  // Opens the existing `name` for writing without truncating it, and closes
  // it again: whether it could have been written in place.
  virtual Status CheckWritable(const std::string& name) = 0;

  // Whether a new file could be made in the folder, found without making
  // one. A folder that does not allow it is kCreateFailed.
  virtual Status CheckCanCreate() = 0;

  // Creates a new file of a name not in use made from `stem` (see
  // TemporaryName), readable and writable by its owner only, and tells its
  // name. Until it is renamed or removed, the process removes it when it is
  // ended by an interrupt (Ctrl-C, SIGTERM, SIGHUP, closing the console).
  virtual Status CreateTemporaryFile(const std::string& stem, std::string* name,
                                     std::unique_ptr<OutputFile>* file) = 0;

  // Gives the closed `name` the permissions, owner and attributes of
  // `like`, or those of a new file when `like` does not exist.
  virtual Status SetAttributes(const std::string& name, const FileFacts& like) = 0;

  // Renames `from` over `to`, replacing it. A failure is kRenameFailed.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;

  // Makes the folder's names durable. A failure is kSyncFailed.
  virtual Status Sync() = 0;

  // Removes `name`; failures are ignored.
  virtual void Remove(const std::string& name) = 0;
};

class Env {
 public:
  virtual ~Env() = default;

  // The environment of the running process, made on the first call (by
  // the program's entry, before anything else). On POSIX systems it opens
  // the null device on each of descriptors 0, 1 and 2 that the process was
  // started with closed, so that no file opened later takes its place, and
  // then behaves as the closed descriptor would: a path that names it
  // ("/dev/stdin") names no file, a write to standard output fails with
  // EBADF, standard error takes nothing.
  static Env& Default();

  // Facts about `path`, links followed; a missing one is kMissing, no error.
  virtual Status GetFacts(const std::string& path, FileFacts* facts) = 0;

  // Opens an existing file for reading. A folder is kOpenFailed.
  virtual Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) = 0;

  // Opens, for writing in place, a path that names one of the process's own
  // descriptors ("/dev/stdout", "/dev/fd/3", a link to one): the writes go
  // through that descriptor at its position. Sets `*file` to null for any
  // other path.
  virtual Status OpenOwnDescriptor(const std::string& path, std::unique_ptr<OutputFile>* file) = 0;

  // Opens an existing file that is not a regular file or a folder (a
  // device, a pipe, a terminal) for writing in place. Links are followed as
  // OpenFolderOf follows them.
  virtual Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) = 0;

  // Opens the folder of the file that `path` names, symbolic links
  // followed (also one whose file does not exist yet), and tells the file's
  // name in it. A folder that does not exist is kCreateFailed on `path`.
  // A link in a folder that anyone may write in and that has the sticky bit
  // (such as /tmp) is followed only when it belongs to the user or to the
  // folder's owner, whatever the system's own setting for such links; any
  // other is kLinkNotFollowed on the link's path.
  virtual Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                              std::string* name) = 0;

  // The process's standard output. Never closed; flushed by the caller.
  virtual OutputFile& StandardOutput() = 0;

  // Facts about what standard output and standard error go to; kMissing
  // for one that was closed when the process started.
  virtual FileFacts StandardOutputFacts() = 0;
  virtual FileFacts StandardErrorFacts() = 0;

  // The user the process runs as, and whether the system lets it rename
  // over and remove other users' files in sticky folders.
  virtual std::uint32_t UserId() = 0;
  virtual bool IsPrivileged() = 0;

  // Writes a message to standard error at once; failures are ignored, since
  // there is nowhere left to report them.
  virtual void WriteStandardError(std::string_view text) = 0;

  // Waits for `duration`, as a retry does between its tries.
  virtual void SleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
  }
};

// The system's own words for a folder where a file was wanted ("Is a
// directory" on POSIX systems).
std::string FolderReason();

// The system's own words for a path that names no file ("No such file or
// directory" on POSIX systems).
std::string MissingReason();

}  // namespace vantrel

#endif  // VANTREL_ENV_ENV_H_
