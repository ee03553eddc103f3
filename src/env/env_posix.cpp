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
#include <vector>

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
  facts.sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
  return facts;
}

// The mount ID of `name` in the folder `fd` ("" for the folder itself),
// or 0 where the system does not tell it.
std::uint64_t MountId(int fd, const std::string& name) {
#if defined(__linux__) && defined(STATX_MNT_ID)
  struct statx stx;
  const int flags = name.empty() ? AT_EMPTY_PATH : 0;
  if (::statx(fd, name.c_str(), flags, STATX_MNT_ID, &stx) == 0 &&
      (stx.stx_mask & STATX_MNT_ID) != 0) {
    return stx.stx_mnt_id;
  }
#else
  static_cast<void>(fd);
  static_cast<void>(name);
#endif
  return 0;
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
// terminal written in place. Only a file it opened itself is closed. One
// that stands for a descriptor closed at the start fails each write as the
// closed descriptor would have.
class DirectOutputFile final : public OutputFile {
 public:
  DirectOutputFile(int fd, bool owned, std::string path, bool closed = false)
      : fd_(fd), owned_(owned), closed_(closed), path_(std::move(path)) {}
  ~DirectOutputFile() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  Status Write(std::string_view data) override {
    if (closed_) return Failed(Code::kWriteFailed, path_, EBADF);
    return WriteAll(fd_, data, path_);
  }

  // Pipes and terminals have nothing to sync.
  Status Sync() override { return Status::Ok(); }

  Status Close() override {
    if (!owned_ || fd_ < 0) return Status::Ok();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed(Code::kCloseFailed, path_, errno);
    return Status::Ok();
  }

  bool IsInteractive() const override { return !closed_ && ::isatty(fd_) == 1; }

 private:
  int fd_;
  bool owned_;
  bool closed_;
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
    if (int error = background_sync_.Finish(); error != 0) {
      return Failed(Code::kSyncFailed, path_, error);
    }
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
    Status status = FactsOrMissing(result, st, Path(name), facts);
    if (facts->exists()) facts->mount = MountId(fd_, name);
    return status;
  }

  Status GetOwnFacts(FileFacts* facts) override {
    struct stat st;
    int result = ::fstat(fd_, &st);
    Status status = FactsOrMissing(result, st, shown_path_, facts);
    if (facts->exists()) facts->mount = MountId(fd_, "");
    return status;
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

// The folder `folder` (one part of a path) relative to the folder
// `base_fd` as a descriptor that can be synced, or -1.
int OpenFolderAt(int base_fd, const std::string& folder) {
  // Not through a link: links are followed by FolderWalk.
  constexpr int kFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(base_fd, folder.c_str(), O_RDONLY | kFlags);
#ifdef O_PATH
  // A folder that may be searched but not read still takes new files.
  if (fd < 0 && errno == EACCES) fd = ::openat(base_fd, folder.c_str(), O_PATH | kFlags);
#endif
  return fd;
}

// The target of the link `name` in the folder `fd` and the link's own
// facts, or false when it is not a link.
bool ReadLink(int fd, const std::string& name, std::string* target, struct stat* link) {
  struct stat st;
  if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
    return false;
  }
  std::string buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
  ssize_t n = ::readlinkat(fd, name.c_str(), buffer.data(), buffer.size());
  if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return false;
  buffer.resize(static_cast<std::size_t>(n));
  *target = std::move(buffer);
  if (link != nullptr) *link = st;
  return true;
}

bool ReadLink(int fd, const std::string& name, std::string* target) {
  return ReadLink(fd, name, target, nullptr);
}

// Whether the link `link` in the folder `fd` may be followed. In a folder
// that anyone may write in and that has the sticky bit, another user may
// have put a link where the user expects a file of their own; it is
// followed only when it is the user's or the folder owner's, the rule
// Linux applies with fs.protected_symlinks. Links are followed here one
// folder at a time, where that setting never applies, so the rule is
// applied here, always.
bool MayFollow(int fd, const struct stat& link) {
  struct stat folder;
  if (::fstat(fd, &folder) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared) return true;
  return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// A folder reached from another one part at a time, each link on the way
// followed by the walk itself under the rule of MayFollow.
class FolderWalk {
 public:
  // Starts at the folder `fd`, shown as `shown` ("." or ending in "/");
  // the walk owns `fd`.
  FolderWalk(int fd, std::string shown) : fd_(fd), shown_(std::move(shown)) {}
  ~FolderWalk() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // Walks `folder` ("." or a path ending in "/") from where the walk is.
  // A failure is an errno value; a link not followed is EPERM, and
  // refused_link() names it.
  int Walk(std::string_view folder);

  // Follows the link `name` in the current folder; false when it is no
  // link. A failure is in `*error`, as Walk() gives it.
  bool Follow(const std::string& name, std::string* target, int* error);

  int fd() const { return fd_; }
  // The descriptor, no longer closed by the walk.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  const std::string& refused_link() const { return refused_link_; }

 private:
  int Enter(const std::string& part);
  std::string Shown(const std::string& name) const { return shown_ == "." ? name : shown_ + name; }

  int fd_;
  std::string shown_;  // the folder as walked, for naming a link
  int links_ = 0;
  std::string refused_link_;
};

int FolderWalk::Walk(std::string_view folder) {
  std::vector<std::string> parts;  // last first
  auto push = [&parts](std::string_view path) {
    std::vector<std::string> in_order;
    if (!path.empty() && path[0] == '/') in_order.emplace_back("/");
    std::string_view::size_type start = 0;
    while (start <= path.size()) {
      std::string_view::size_type end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      if (end > start) in_order.emplace_back(path.substr(start, end - start));
      start = end + 1;
    }
    parts.insert(parts.end(), in_order.rbegin(), in_order.rend());
  };
  push(folder);
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    std::string target;
    int error = 0;
    const bool link = part != "/" && part != "." && part != ".." && Follow(part, &target, &error);
    if (error == 0 && !link) error = Enter(part);
    if (error != 0) return error;
    if (link) push(target);
  }
  return 0;
}

bool FolderWalk::Follow(const std::string& name, std::string* target, int* error) {
  struct stat link;
  if (!ReadLink(fd_, name, target, &link)) return false;
  if (!MayFollow(fd_, link)) {
    refused_link_ = Shown(name);
    *error = EPERM;
  } else if (++links_ > kMaxLinks) {
    *error = ELOOP;
  }
  return true;
}

int FolderWalk::Enter(const std::string& part) {
  if (part == ".") return 0;
  int next = part == "/" ? OpenFolderAt(AT_FDCWD, "/") : OpenFolderAt(fd_, part);
  if (next < 0) return errno;
  ::close(fd_);
  fd_ = next;
  shown_ = part == "/" ? "/" : Shown(part) + "/";
  return 0;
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

// The descriptor that `path` names, links followed, or -1.
int DescriptorBehind(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    int fd = DescriptorNamed(current);
    if (fd >= 0) return fd;
    std::string target;
    if (!ReadLink(AT_FDCWD, current, &target)) return -1;
    const std::string folder = SplitPath(current).folder;
    current = target[0] == '/' || folder == "." ? target : folder + target;
  }
  return -1;
}

class PosixEnv final : public Env {
 public:
  PosixEnv() {
    // A file size limit is then a write error the tool reports, not a
    // signal that ends it without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    umask_ = ::umask(0);
    ::umask(umask_);
    KeepStandardDescriptorsTaken();
    stdout_ = std::make_unique<DirectOutputFile>(STDOUT_FILENO, false, "", closed_[STDOUT_FILENO]);
  }

  Status GetFacts(const std::string& path, FileFacts* facts) override {
    if (NamesClosedDescriptor(path)) {
      *facts = FileFacts();
      return Status::Ok();
    }
    struct stat st;
    int result = ::stat(path.c_str(), &st);
    return FactsOrMissing(result, st, path, facts);
  }

  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override {
    if (NamesClosedDescriptor(path)) return Failed(Code::kOpenFailed, path, ENOENT);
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
    int fd = DescriptorBehind(path);
    if (fd >= 0 && !IsClosed(fd) && ::fcntl(fd, F_GETFD) != -1) {
      *file = std::make_unique<DirectOutputFile>(fd, false, path);
    }
    return Status::Ok();
  }

  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override;

  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override;

  OutputFile& StandardOutput() override { return *stdout_; }

  FileFacts StandardOutputFacts() override { return FactsOfStandard(STDOUT_FILENO); }
  FileFacts StandardErrorFacts() override { return FactsOfStandard(STDERR_FILENO); }

  std::uint32_t UserId() override { return static_cast<std::uint32_t>(::geteuid()); }
  bool IsPrivileged() override { return ::geteuid() == 0; }

  void WriteStandardError(std::string_view text) override {
    // A closed standard error would have lost the message too.
    if (closed_[STDERR_FILENO]) return;
    while (!text.empty()) {
      ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  // Opens the null device on each of descriptors 0, 1 and 2 that the
  // process was started with closed, so that no file the tool opens ever
  // gets one of them (an AIW file on descriptor 1 would be taken for
  // standard output), and remembers which.
  void KeepStandardDescriptorsTaken() {
    for (int fd = 0; fd <= 2; ++fd) {
      if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
      // The lowest free descriptor: `fd` itself, the lower ones being open.
      int null = ::open("/dev/null", O_RDWR);
      if (null < 0) continue;
      if (null != fd) {
        ::dup2(null, fd);
        ::close(null);
      }
      closed_[fd] = true;
      any_closed_ = true;
    }
  }

  bool IsClosed(int fd) const { return fd >= 0 && fd <= 2 && closed_[fd]; }

  // Whether `path` names a standard descriptor that was closed at the
  // start: it is then missing, as it was before the null device took its
  // place.
  bool NamesClosedDescriptor(const std::string& path) const {
    return any_closed_ && IsClosed(DescriptorBehind(path));
  }

  FileFacts FactsOfStandard(int fd) const {
    struct stat st;
    return !IsClosed(fd) && ::fstat(fd, &st) == 0 ? FactsOf(st) : FileFacts();
  }

  // Finds the folder of `path` and the file's name in it, links followed.
  Status WalkToFile(const std::string& path, std::unique_ptr<FolderWalk>* walk, std::string* shown,
                    std::string* name);

  std::unique_ptr<DirectOutputFile> stdout_;
  mode_t umask_ = 022;
  bool closed_[3] = {false, false, false};
  bool any_closed_ = false;
};

// A link not followed, named by its path.
Status LinkNotFollowed(const std::string& link) {
  return Status::System(Code::kLinkNotFollowed, link, std::strerror(EPERM));
}

// Follows links from the last part of `path` one folder at a time, each
// opened relative to the one before, so the real file is found without
// ever building a path longer than one of the links.
Status PosixEnv::WalkToFile(const std::string& path, std::unique_ptr<FolderWalk>* walk,
                            std::string* shown, std::string* name) {
  SplitPath split(path);
  *shown = split.folder;
  *name = split.name;
  // An absolute path needs nothing of the current folder, which the user
  // may no longer be allowed to enter.
  int start = OpenFolderAt(AT_FDCWD, !path.empty() && path[0] == '/' ? "/" : ".");
  if (start < 0) return Failed(Code::kCreateFailed, path, errno);
  *walk = std::make_unique<FolderWalk>(start, ".");
  FolderWalk& folder = **walk;
  int error = folder.Walk(*shown);
  for (;;) {
    if (error == EPERM && !folder.refused_link().empty()) {
      return LinkNotFollowed(folder.refused_link());
    }
    if (error != 0) return Failed(Code::kCreateFailed, path, error);
    if (name->empty() || *name == "." || *name == "..")
      return Failed(Code::kOpenFailed, path, EISDIR);
    std::string target;
    if (!folder.Follow(*name, &target, &error)) break;
    if (error == EPERM) return LinkNotFollowed(JoinShown(*shown, *name));
    if (error != 0) return Failed(Code::kOpenFailed, path, error);
    SplitPath parts(target);
    *name = parts.name;
    if (parts.folder == ".") continue;
    error = folder.Walk(parts.folder);
    *shown = JoinShown(*shown, parts.folder);
  }
  return Status::Ok();
}

Status PosixEnv::OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                              std::string* name) {
  if (NamesClosedDescriptor(path)) return Failed(Code::kCreateFailed, path, ENOENT);
  std::unique_ptr<FolderWalk> walk;
  std::string shown;
  Status status = WalkToFile(path, &walk, &shown, name);
  if (!status.ok()) return status;
  *folder = std::make_unique<PosixFolder>(walk->Release(), shown, umask_);
  return Status::Ok();
}

Status PosixEnv::OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) {
  if (NamesClosedDescriptor(path)) return Failed(Code::kOpenFailed, path, ENOENT);
  std::unique_ptr<FolderWalk> walk;
  std::string shown, name;
  Status status = WalkToFile(path, &walk, &shown, &name);
  if (status.code() == Code::kLinkNotFollowed) return status;
  // Anything else the system's own walk tells in its words.
  int fd = status.ok() ? ::openat(walk->fd(), name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)
                       : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Failed(Code::kOpenFailed, path, errno);
  *file = std::make_unique<DirectOutputFile>(fd, true, path);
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
