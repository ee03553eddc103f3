// The POSIX environment: plain file descriptors, every file of a
// replacement reached relative to a descriptor of its folder, and
// renameat(2) to put a temporary file in place.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "env/background_sync_posix.h"
#include "env/env.h"
#include "env/interrupt_cleanup_posix.h"
#include "env/temporary_name.h"
#include "env/write_behind_posix.h"

namespace vantrel {
namespace {

using Code = Status::Code;

// The most links followed in a row, as the kernel allows.
constexpr int kMaxLinks = 40;

Status Failed(Code code, const std::string& path, int error) {
  return Status::System(code, path, std::strerror(error));
}

// Writes all of `data`; returns 0 or the errno of the write that failed.
int WriteAllBytes(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

Status WriteAll(int fd, std::string_view data, const std::string& path) {
  const int error = WriteAllBytes(fd, data);
  return error == 0 ? Status::Ok() : Failed(Code::kWriteFailed, path, error);
}

FileFacts FactsOf(const struct stat& st) {
  FileFacts facts;
  facts.type = S_ISREG(st.st_mode)   ? FileFacts::Type::kRegular
               : S_ISDIR(st.st_mode) ? FileFacts::Type::kFolder
                                     : FileFacts::Type::kOther;
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  facts.inode = static_cast<std::uint64_t>(st.st_ino);
  facts.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  facts.owner = static_cast<std::uint32_t>(st.st_uid);
  facts.group = static_cast<std::uint32_t>(st.st_gid);
  return facts;
}

// The facts of a stat call's result; a missing file is no error.
Status FactsOrMissing(int result, const struct stat& st, const std::string& path,
                      FileFacts* facts) {
  *facts = FileFacts();
  if (result == 0) {
    *facts = FactsOf(st);
    return Status::Ok();
  }
  if (errno == ENOENT) return Status::Ok();
  return Failed(Code::kOpenFailed, path, errno);
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixInputFile() override { ::close(fd_); }

  Status Read(char* buffer, std::size_t size, std::size_t* count) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        *count = static_cast<std::size_t>(n);
        return Status::Ok();
      }
      if (errno != EINTR) {
        *count = 0;
        return Failed(Code::kReadFailed, path_, errno);
      }
    }
  }

 private:
  int fd_;
  std::string path_;
};

// Standard output, a descriptor of the process's own, or a device, pipe or
// terminal written in place. Only a file it opened itself is closed.
class DirectOutputFile final : public OutputFile {
 public:
  DirectOutputFile(int fd, bool owned, std::string path)
      : fd_(fd), owned_(owned), path_(std::move(path)) {}
  ~DirectOutputFile() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  Status Write(std::string_view data) override { return WriteAll(fd_, data, path_); }

  // Pipes and terminals have nothing to sync.
  Status Sync() override { return Status::Ok(); }

  Status Close() override {
    if (!owned_ || fd_ < 0) return Status::Ok();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed(Code::kCloseFailed, path_, errno);
    return Status::Ok();
  }

  bool IsInteractive() const override { return ::isatty(fd_) == 1; }

 private:
  int fd_;
  bool owned_;
  std::string path_;
};

// A new file being written, on a thread of its own once it has grown (see
// WriteBehind), and synced as it grows (see BackgroundSync).
class TemporaryFile final : public OutputFile {
 public:
  TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TemporaryFile() override {
    write_behind_.Finish();
    background_sync_.Stop();
    if (fd_ >= 0) ::close(fd_);
  }

  Status Write(std::string_view data) override {
    if (int error = write_behind_.Write(data); error != 0) {
      return Failed(Code::kWriteFailed, path_, error);
    }
    return Status::Ok();
  }

  Status Sync() override {
    if (int error = write_behind_.Finish(); error != 0) {
      return Failed(Code::kWriteFailed, path_, error);
    }
    if (int error = background_sync_.Stop(); error != 0) {
      return Failed(Code::kSyncFailed, path_, error);
    }
    if (::fsync(fd_) != 0) return Failed(Code::kSyncFailed, path_, errno);
    return Status::Ok();
  }

  Status Close() override {
    const int write_error = write_behind_.Finish();
    background_sync_.Stop();
    int fd = fd_;
    fd_ = -1;
    if (write_error != 0) return Failed(Code::kWriteFailed, path_, write_error);
    if (fd >= 0 && ::close(fd) != 0) return Failed(Code::kCloseFailed, path_, errno);
    return Status::Ok();
  }

 private:
  // Writes one block and tells the background sync; on the thread of
  // write_behind_ once it has started.
  int WriteBlock(std::string_view data) {
    if (int error = WriteAllBytes(fd_, data); error != 0) return error;
    written_ += data.size();
    background_sync_.Written(written_);
    return 0;
  }

  int fd_;
  std::string path_;
  std::uint64_t written_ = 0;
  BackgroundSync background_sync_{fd_};
  WriteBehind write_behind_{[this](std::string_view data) { return WriteBlock(data); }};
};

std::uint64_t TempSeed() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
}

class PosixFolder final : public Folder {
 public:
  PosixFolder(int fd, std::string shown_path, mode_t umask)
      : fd_(fd), shown_path_(std::move(shown_path)), umask_(umask) {}
  ~PosixFolder() override { ::close(fd_); }

  const std::string& shown_path() const override { return shown_path_; }

  Status GetFacts(const std::string& name, FileFacts* facts) override {
    struct stat st;
    int result = ::fstatat(fd_, name.c_str(), &st, 0);
    return FactsOrMissing(result, st, Path(name), facts);
  }

  Status CheckWritable(const std::string& name) override {
    int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(Code::kOpenFailed, Path(name), errno);
    ::close(fd);
    return Status::Ok();
  }

  Status CheckCanCreate() override {
    if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
      return Failed(Code::kCreateFailed, shown_path_, errno);
    }
    return Status::Ok();
  }

  Status CreateTemporaryFile(const std::string& stem, std::string* name,
                             std::unique_ptr<OutputFile>* file) override {
    int fd = -1;
    int error = EEXIST;
    auto create = [&](const std::string& candidate) {
      InterruptsHeld held;
      fd = ::openat(fd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) {
        RemoveOnInterrupt(fd_, candidate);
        return CreateOutcome::kCreated;
      }
      error = errno;
      return error == EEXIST ? CreateOutcome::kExists : CreateOutcome::kFailed;
    };
    if (!CreateWithTemporaryName(stem, TempSeed(), NameUnits::kBytes, create, name)) {
      return Failed(Code::kCreateFailed, shown_path_, error);
    }
    *file = std::make_unique<TemporaryFile>(fd, Path(*name));
    return Status::Ok();
  }

  Status SetAttributes(const std::string& name, const FileFacts& like) override {
    mode_t mode = static_cast<mode_t>(like.mode);
    if (like.exists()) {
      // Keeping the owner needs privileges; without them the new file
      // belongs to the user running the tool, as any file they write does.
      // It goes first: a change of owner clears the setuid and setgid bits.
      static_cast<void>(::fchownat(fd_, name.c_str(), like.owner, like.group, 0));
    } else {
      mode = 0666 & ~umask_;
    }
    if (::fchmodat(fd_, name.c_str(), mode, 0) != 0) {
      return Failed(Code::kSetAttributesFailed, Path(name), errno);
    }
    return Status::Ok();
  }

  Status Rename(const std::string& from, const std::string& to) override {
    InterruptsHeld held;
    if (::renameat(fd_, from.c_str(), fd_, to.c_str()) != 0) {
      return Failed(Code::kRenameFailed, Path(to), errno);
    }
    KeepOnInterrupt();
    return Status::Ok();
  }

  Status Sync() override {
    if (::fsync(fd_) != 0) return Failed(Code::kSyncFailed, shown_path_, errno);
    return Status::Ok();
  }

  void Remove(const std::string& name) override {
    InterruptsHeld held;
    ::unlinkat(fd_, name.c_str(), 0);
    KeepOnInterrupt();
  }

 private:
  std::string Path(const std::string& name) const {
    return shown_path_ == "." ? name : shown_path_ + name;
  }

  int fd_;
  std::string shown_path_;
  mode_t umask_;
};

// "tracks/track.aiw" is in "tracks/" and named "track.aiw"; "track.aiw" is
// in ".".
struct SplitPath {
  explicit SplitPath(std::string_view path) {
    std::string_view::size_type slash = path.rfind('/');
    folder = slash == std::string_view::npos ? "." : std::string(path.substr(0, slash + 1));
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
  std::string folder;
  std::string name;
};

// The folder `folder` relative to the folder `base_fd` as a descriptor that
// can be synced, or -1.
int OpenFolderAt(int base_fd, const std::string& folder) {
  int fd = ::openat(base_fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
  // A folder that may be searched but not read still takes new files.
  if (fd < 0 && errno == EACCES) {
    fd = ::openat(base_fd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
#endif
  return fd;
}

// The target of the link `name` in the folder `fd`, or false when it is
// not a link.
bool ReadLink(int fd, const std::string& name, std::string* target) {
  struct stat st;
  if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
    return false;
  }
  std::string buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
  ssize_t n = ::readlinkat(fd, name.c_str(), buffer.data(), buffer.size());
  if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return false;
  buffer.resize(static_cast<std::size_t>(n));
  *target = std::move(buffer);
  return true;
}

// The path `relative` seen from the folder shown as `shown`.
std::string JoinShown(const std::string& shown, const std::string& relative) {
  return relative[0] == '/' || shown == "." ? relative : shown + relative;
}

// "/dev/stdout", "/dev/fd/3", "/proc/self/fd/3" and the like: the
// descriptor they name, or -1.
int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    int fd = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9' || fd > 100000) return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

class PosixEnv final : public Env {
 public:
  PosixEnv() : stdout_(STDOUT_FILENO, false, "") {
    // A file size limit is then a write error the tool reports, not a
    // signal that ends it without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    umask_ = ::umask(0);
    ::umask(umask_);
  }

  Status GetFacts(const std::string& path, FileFacts* facts) override {
    struct stat st;
    int result = ::stat(path.c_str(), &st);
    return FactsOrMissing(result, st, path, facts);
  }

  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(Code::kOpenFailed, path, errno);
    struct stat st;
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0) {
      ::close(fd);
      return Failed(Code::kOpenFailed, path, error);
    }
    *file = std::make_unique<PosixInputFile>(fd, path);
    return Status::Ok();
  }

  Status OpenOwnDescriptor(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    file->reset();
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
      int fd = DescriptorNamed(current);
      if (fd >= 0) {
        if (::fcntl(fd, F_GETFD) != -1) *file = std::make_unique<DirectOutputFile>(fd, false, path);
        return Status::Ok();
      }
      std::string target;
      if (!ReadLink(AT_FDCWD, current, &target)) return Status::Ok();
      const std::string folder = SplitPath(current).folder;
      current = target[0] == '/' || folder == "." ? target : folder + target;
    }
    return Status::Ok();
  }

  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(Code::kOpenFailed, path, errno);
    *file = std::make_unique<DirectOutputFile>(fd, true, path);
    return Status::Ok();
  }

  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override;

  OutputFile& StandardOutput() override { return stdout_; }

  FileFacts StandardOutputFacts() override {
    struct stat st;
    return ::fstat(STDOUT_FILENO, &st) == 0 ? FactsOf(st) : FileFacts();
  }

  void WriteStandardError(std::string_view text) override {
    while (!text.empty()) {
      ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  DirectOutputFile stdout_;
  mode_t umask_ = 022;
};

// Follows links from the last part of `path` one folder at a time, each
// opened relative to the one before, so the real file is found without
// ever building a path longer than one of the links.
Status PosixEnv::OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                              std::string* name) {
  SplitPath split(path);
  std::string shown = split.folder;
  *name = split.name;
  int fd = OpenFolderAt(AT_FDCWD, shown);
  if (fd < 0) return Failed(Code::kCreateFailed, path, errno);
  for (int hop = 0;; ++hop) {
    if (name->empty() || *name == "." || *name == "..") {
      ::close(fd);
      return Failed(Code::kOpenFailed, path, EISDIR);
    }
    std::string target;
    if (!ReadLink(fd, *name, &target)) break;
    if (hop == kMaxLinks) {
      ::close(fd);
      return Failed(Code::kOpenFailed, path, ELOOP);
    }
    SplitPath parts(target);
    const std::string target_folder = parts.folder;
    *name = parts.name;
    if (target_folder == ".") continue;
    int next = OpenFolderAt(fd, target_folder);
    ::close(fd);
    if (next < 0) return Failed(Code::kCreateFailed, path, errno);
    fd = next;
    shown = JoinShown(shown, target_folder);
  }
  *folder = std::make_unique<PosixFolder>(fd, shown, umask_);
  return Status::Ok();
}

}  // namespace

std::string FolderReason() { return std::strerror(EISDIR); }

std::string MissingReason() { return std::strerror(ENOENT); }

Env& Env::Default() {
  static PosixEnv env;
  return env;
}

}  // namespace vantrel
