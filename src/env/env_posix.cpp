// The POSIX environment: plain file descriptors, a temporary file beside the
// target for every replacement, and rename(2) to put it in place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "env/background_sync_posix.h"
#include "env/env.h"

namespace vantrel {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

std::string What(std::string_view verb, FileRole role, std::string_view tail = {}) {
  std::string what(verb);
  what.append(" ").append(RoleName(role)).append(tail);
  return what;
}

Status WriteAll(int fd, std::string_view data, const std::string& what, const std::string& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::IoFailed(FileMessage(what, path, ErrnoText(errno)));
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return Status::Ok();
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, std::string path, FileRole role)
      : fd_(fd), path_(std::move(path)), role_(role) {}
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
        return Status::IoFailed(FileMessage(What("cannot read", role_), path_, ErrnoText(errno)));
      }
    }
  }

 private:
  int fd_;
  std::string path_;
  FileRole role_;
};

// Standard output, or an existing device, pipe or terminal written in place.
class DirectOutputFile final : public OutputFile {
 public:
  DirectOutputFile(int fd, bool owned, std::string path, std::string what)
      : fd_(fd), owned_(owned), path_(std::move(path)), what_(std::move(what)) {}
  ~DirectOutputFile() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  Status Write(std::string_view data) override { return WriteAll(fd_, data, what_, path_); }

  Status Commit() override {
    if (!owned_ || fd_ < 0) return Status::Ok();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Status::IoFailed(FileMessage(what_, path_, ErrnoText(errno)));
    return Status::Ok();
  }

  bool IsInteractive() const override { return ::isatty(fd_) == 1; }

 private:
  int fd_;
  bool owned_;
  std::string path_;
  std::string what_;
};

// A temporary file beside the target that is renamed over it on Commit().
class ReplacementFile final : public OutputFile {
 public:
  ReplacementFile(int fd, std::string temp_path, std::string target, std::string shown_path,
                  FileRole role, bool keep_mode, const struct stat& original)
      : fd_(fd),
        temp_path_(std::move(temp_path)),
        target_(std::move(target)),
        shown_path_(std::move(shown_path)),
        role_(role),
        keep_mode_(keep_mode),
        mode_(original.st_mode & 07777),
        owner_(original.st_uid),
        group_(original.st_gid) {}

  ~ReplacementFile() override {
    background_sync_.Stop();
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_path_.c_str());
  }

  Status Write(std::string_view data) override {
    Status status = WriteAll(fd_, data, What("cannot write", role_), shown_path_);
    if (status.ok()) {
      written_ += data.size();
      background_sync_.Written(written_);
    }
    return status;
  }

  Status Commit() override {
    if (int error = background_sync_.Stop(); error != 0) {
      errno = error;
      return Failed("cannot sync");
    }
    if (::fsync(fd_) != 0) return Failed("cannot sync");
    if (keep_mode_) {
      if (::fchmod(fd_, mode_) != 0) return Failed("cannot set the permissions of");
      // Keeping the owner needs privileges; without them the new file
      // belongs to the user running the tool, as any file they write does.
      if (::fchown(fd_, owner_, group_) != 0) errno = 0;
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Failed("cannot write");
    if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
      return Status::OpenFailed(
          FileMessage(What("cannot replace", role_), shown_path_, ErrnoText(errno)));
    }
    committed_ = true;
    SyncFolder();
    return Status::Ok();
  }

 private:
  Status Failed(std::string_view verb) {
    return Status::IoFailed(FileMessage(What(verb, role_), shown_path_, ErrnoText(errno)));
  }

  // Makes the rename durable. The file itself is already in place, so a
  // folder that cannot be synced is not an error.
  void SyncFolder() const {
    std::string::size_type slash = target_.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }

  int fd_;
  std::string temp_path_;
  std::string target_;
  std::string shown_path_;
  FileRole role_;
  bool keep_mode_;
  mode_t mode_;
  uid_t owner_;
  gid_t group_;
  bool committed_ = false;
  std::uint64_t written_ = 0;
  BackgroundSync background_sync_{fd_};
};

// Follows symbolic links so that a replacement lands on the real file and
// the link stays a link.
std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

unsigned long long TempSeed() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<unsigned long long>(now) ^ (static_cast<unsigned long long>(::getpid()) << 32);
}

// Creates "<target>.vantrel-tmp-XXXXXX" beside the target.
int CreateTempFile(const std::string& target, std::string* temp_path) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long seed = TempSeed();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + ".vantrel-tmp-";
    unsigned long long x = seed + static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 6; ++i) {
      name.push_back(kDigits[x % 36]);
      x /= 36;
    }
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      *temp_path = std::move(name);
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

class PosixEnv final : public Env {
 public:
  PosixEnv() : stdout_(STDOUT_FILENO, false, "standard output", "cannot write") {}

  Status OpenForReading(const std::string& path, FileRole role,
                        std::unique_ptr<InputFile>* file) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return OpenFailed(What("cannot open", role), path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int error = errno;
      ::close(fd);
      return OpenFailed(What("cannot open", role), path, error);
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return OpenFailed(What("cannot open", role), path, EISDIR);
    }
    *file = std::make_unique<PosixInputFile>(fd, path, role);
    return Status::Ok();
  }

  Status OpenForReplacing(const std::string& path, FileRole role, bool must_exist,
                          std::unique_ptr<OutputFile>* file) override {
    const std::string what = What("cannot open", role, " for writing");
    struct stat st = {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && (errno != ENOENT || must_exist)) return OpenFailed(what, path, errno);
    if (exists && S_ISDIR(st.st_mode)) return OpenFailed(what, path, EISDIR);

    if (exists && !S_ISREG(st.st_mode)) {
      int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return OpenFailed(what, path, errno);
      *file = std::make_unique<DirectOutputFile>(fd, true, path, What("cannot write", role));
      return Status::Ok();
    }

    std::string target = path;
    if (exists) {
      // The file must be one the user could have written in place; check
      // without truncating it.
      int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return OpenFailed(what, path, errno);
      ::close(fd);
      target = RealPath(path);
    }

    std::string temp_path;
    int fd = CreateTempFile(target, &temp_path);
    if (fd < 0)
      return OpenFailed(What(exists ? "cannot replace" : "cannot create", role), path, errno);
    *file = std::make_unique<ReplacementFile>(fd, std::move(temp_path), std::move(target), path,
                                              role, exists, st);
    return Status::Ok();
  }

  Status CheckReplaceable(const std::string& path, FileRole role) override {
    const std::string what = What("cannot open", role, " for writing");
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) return OpenFailed(what, path, errno);
    if (S_ISDIR(st.st_mode)) return OpenFailed(what, path, EISDIR);
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return OpenFailed(what, path, errno);
    ::close(fd);
    if (!S_ISREG(st.st_mode)) return Status::Ok();
    const std::string target = RealPath(path);
    std::string::size_type slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      return OpenFailed(What("cannot replace", role), path, errno);
    }
    return Status::Ok();
  }

  Status IsSameFile(const std::string& a, const std::string& b, bool* same) override {
    struct stat sa, sb;
    *same = ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
            sa.st_ino == sb.st_ino;
    return Status::Ok();
  }

  OutputFile& StandardOutput() override { return stdout_; }

  void WriteStandardError(std::string_view text) override {
    while (!text.empty()) {
      ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  static Status OpenFailed(const std::string& what, const std::string& path, int error) {
    return Status::OpenFailed(FileMessage(what, path, ErrnoText(error)));
  }

  DirectOutputFile stdout_;
};

}  // namespace

Env& Env::Default() {
  static PosixEnv env;
  return env;
}

}  // namespace vantrel
