// The Windows environment: wide-character file APIs on UTF-16 paths, raw
// handle writes (so CR LF reaches a console, file or pipe as it was
// written), and a temporary file beside the target that MoveFileExW puts in
// place for every replacement.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "env/env.h"
#include "env/windows_error.h"
#include "env/windows_path.h"

namespace vantrel {
namespace {

// The most bytes handed to one ReadFile or WriteFile call (a DWORD count).
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Attributes a replacement keeps from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW-w64's headers lack.
constexpr DWORD kDirectoryNotSupported = 336;

// The system's words for a folder or a read-only file where a file to
// write was wanted; where it has none, what Windows itself reports then.
std::string FolderReason() { return SystemErrorText(kDirectoryNotSupported, ERROR_ACCESS_DENIED); }
std::string ReadOnlyReason() { return SystemErrorText(ERROR_FILE_READ_ONLY, ERROR_ACCESS_DENIED); }

std::string What(std::string_view verb, FileRole role, std::string_view tail = {}) {
  std::string what(verb);
  what.append(" ").append(RoleName(role)).append(tail);
  return what;
}

bool IsFolder(const std::wstring& path) {
  if (IsDeviceNamespace(path)) return false;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status WriteAll(HANDLE handle, std::string_view data, const std::string& what,
                const std::string& path) {
  while (!data.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min(data.size(), kMaxTransfer));
    DWORD written = 0;
    if (!::WriteFile(handle, data.data(), chunk, &written, nullptr)) {
      return Status::IoFailed(FileMessage(what, path, SystemErrorText(::GetLastError())));
    }
    if (written == 0) {
      return Status::IoFailed(FileMessage(what, path, SystemErrorText(ERROR_WRITE_FAULT)));
    }
    data.remove_prefix(written);
  }
  return Status::Ok();
}

class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile(HANDLE handle, std::string path, FileRole role)
      : handle_(handle), path_(std::move(path)), role_(role) {}
  ~WindowsInputFile() override { ::CloseHandle(handle_); }

  Status Read(char* buffer, std::size_t size, std::size_t* count) override {
    DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, chunk, &got, nullptr)) {
      DWORD error = ::GetLastError();
      *count = 0;
      // A pipe whose writer has gone is at its end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return Status::Ok();
      return Status::IoFailed(
          FileMessage(What("cannot read", role_), path_, SystemErrorText(error)));
    }
    *count = got;
    return Status::Ok();
  }

 private:
  HANDLE handle_;
  std::string path_;
  FileRole role_;
};

// Standard output, or an existing device (NUL, CON, a pipe) written in place.
class DirectOutputFile final : public OutputFile {
 public:
  DirectOutputFile(HANDLE handle, bool owned, std::string path, std::string what)
      : handle_(handle), owned_(owned), path_(std::move(path)), what_(std::move(what)) {}
  ~DirectOutputFile() override {
    if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  Status Write(std::string_view data) override { return WriteAll(handle_, data, what_, path_); }

  Status Commit() override {
    if (!owned_ || handle_ == INVALID_HANDLE_VALUE) return Status::Ok();
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) {
      return Status::IoFailed(FileMessage(what_, path_, SystemErrorText(::GetLastError())));
    }
    return Status::Ok();
  }

  bool IsInteractive() const override {
    DWORD mode = 0;
    return ::GetConsoleMode(handle_, &mode) != 0;
  }

 private:
  HANDLE handle_;
  bool owned_;
  std::string path_;
  std::string what_;
};

// A temporary file beside the target that is moved over it on Commit().
class ReplacementFile final : public OutputFile {
 public:
  ReplacementFile(HANDLE handle, std::wstring temp_path, std::wstring target,
                  std::string shown_path, FileRole role, DWORD kept_attributes)
      : handle_(handle),
        temp_path_(std::move(temp_path)),
        target_(std::move(target)),
        shown_path_(std::move(shown_path)),
        role_(role),
        kept_attributes_(kept_attributes) {}

  ~ReplacementFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    if (!committed_) ::DeleteFileW(temp_path_.c_str());
  }

  Status Write(std::string_view data) override {
    return WriteAll(handle_, data, What("cannot write", role_), shown_path_);
  }

  Status Commit() override {
    if (!::FlushFileBuffers(handle_)) return Failed("cannot sync");
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return Failed("cannot write");
    if (kept_attributes_ != 0 && !::SetFileAttributesW(temp_path_.c_str(), kept_attributes_)) {
      return Failed("cannot set the attributes of");
    }
    DWORD error = MoveIntoPlace();
    if (error != ERROR_SUCCESS) {
      return Status::OpenFailed(
          FileMessage(What("cannot replace", role_), shown_path_, SystemErrorText(error)));
    }
    committed_ = true;
    return Status::Ok();
  }

 private:
  Status Failed(std::string_view verb) {
    return Status::IoFailed(
        FileMessage(What(verb, role_), shown_path_, SystemErrorText(::GetLastError())));
  }

  // Moves the temporary file over the target. A virus scanner or an
  // indexer that has just opened either file makes the move fail for a
  // moment, so a refused move is tried again for about half a second
  // before its error is returned.
  DWORD MoveIntoPlace() const {
    DWORD delay_ms = 10;
    for (int attempt = 0;; ++attempt) {
      if (::MoveFileExW(temp_path_.c_str(), target_.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ERROR_SUCCESS;
      }
      DWORD error = ::GetLastError();
      bool transient = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                       error == ERROR_LOCK_VIOLATION;
      if (!transient || attempt == kMoveAttempts - 1) return error;
      ::Sleep(delay_ms);
      delay_ms = std::min<DWORD>(delay_ms * 2, 160);
    }
  }

  static constexpr int kMoveAttempts = 6;  // waits of 10, 20, 40, 80 and 160 ms

  HANDLE handle_;
  std::wstring temp_path_;
  std::wstring target_;
  std::string shown_path_;
  FileRole role_;
  DWORD kept_attributes_;
  bool committed_ = false;
};

// The path of the file behind `handle` with links and junctions resolved,
// so that a replacement lands on the real file and the link stays a link.
std::wstring FinalPath(HANDLE handle, const std::wstring& fallback) {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length =
        ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return fallback;
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
  return fallback;
}

unsigned long long TempSeed() {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<unsigned long long>(counter.QuadPart) ^
         (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
}

// Creates "<target>.vantrel-tmp-XXXXXX" beside the target. On failure the
// handle is INVALID_HANDLE_VALUE and `*error` says why.
HANDLE CreateTempFile(const std::wstring& target, std::wstring* temp_path, DWORD* error) {
  static const wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long seed = TempSeed();
  *error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = target + L".vantrel-tmp-";
    unsigned long long x = seed + static_cast<unsigned long long>(attempt) * 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 6; ++i) {
      name.push_back(kDigits[x % 36]);
      x /= 36;
    }
    HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      *temp_path = std::move(name);
      return handle;
    }
    *error = ::GetLastError();
    if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

class WindowsEnv final : public Env {
 public:
  WindowsEnv()
      : stdout_(::GetStdHandle(STD_OUTPUT_HANDLE), false, "standard output", "cannot write") {}

  Status OpenForReading(const std::string& path, FileRole role,
                        std::unique_ptr<InputFile>* file) override {
    const std::wstring wide = SystemPath(path);
    // Shared for writing as well: the write-back opens the AIW file for
    // writing, to check that it may, while this handle is still open.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = ::GetLastError();
      return OpenFailed(What("cannot open", role), path, wide, error);
    }
    *file = std::make_unique<WindowsInputFile>(handle, path, role);
    return Status::Ok();
  }

  Status OpenForReplacing(const std::string& path, FileRole role, bool must_exist,
                          std::unique_ptr<OutputFile>* file) override {
    const std::string what = What("cannot open", role, " for writing");
    const std::wstring wide = SystemPath(path);
    if (IsFolder(wide)) return Status::OpenFailed(FileMessage(what, path, FolderReason()));

    // The file must be one the user could have written in place (a
    // read-only file is not); check without truncating it.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    bool exists = handle != INVALID_HANDLE_VALUE;
    std::wstring target = wide;
    DWORD kept_attributes = 0;
    if (!exists) {
      DWORD error = ::GetLastError();
      bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
      if (!missing || must_exist) return OpenFailed(what, path, wide, error);
    } else {
      if (::GetFileType(handle) != FILE_TYPE_DISK) {
        *file = std::make_unique<DirectOutputFile>(handle, true, path, What("cannot write", role));
        return Status::Ok();
      }
      BY_HANDLE_FILE_INFORMATION info;
      if (::GetFileInformationByHandle(handle, &info)) {
        // Windows itself refuses to open a read-only file for writing;
        // Wine run as root does not, so the attribute is checked as well.
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
          ::CloseHandle(handle);
          return Status::OpenFailed(FileMessage(what, path, ReadOnlyReason()));
        }
        kept_attributes = info.dwFileAttributes & kKeptAttributes;
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
          target = FinalPath(handle, wide);
        }
      }
      ::CloseHandle(handle);
    }

    std::wstring temp_path;
    DWORD error = 0;
    HANDLE temp = CreateTempFile(target, &temp_path, &error);
    if (temp == INVALID_HANDLE_VALUE) {
      return Status::OpenFailed(FileMessage(What(exists ? "cannot replace" : "cannot create", role),
                                            path, SystemErrorText(error)));
    }
    *file = std::make_unique<ReplacementFile>(temp, std::move(temp_path), std::move(target), path,
                                              role, kept_attributes);
    return Status::Ok();
  }

  // Windows gives no sure answer whether a file could be created in a
  // folder short of creating one, so only the file itself is checked.
  Status CheckReplaceable(const std::string& path, FileRole role) override {
    const std::string what = What("cannot open", role, " for writing");
    const std::wstring wide = SystemPath(path);
    if (IsFolder(wide)) return Status::OpenFailed(FileMessage(what, path, FolderReason()));
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return OpenFailed(what, path, wide, ::GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    bool read_only = ::GetFileInformationByHandle(handle, &info) &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    ::CloseHandle(handle);
    if (read_only) return Status::OpenFailed(FileMessage(what, path, ReadOnlyReason()));
    return Status::Ok();
  }

  Status IsSameFile(const std::string& a, const std::string& b, bool* same) override {
    FileIdentity ia;
    FileIdentity ib;
    *same = Identify(SystemPath(a), &ia) && Identify(SystemPath(b), &ib) &&
            ia.volume == ib.volume && ia.index == ib.index;
    return Status::Ok();
  }

  OutputFile& StandardOutput() override { return stdout_; }

  void WriteStandardError(std::string_view text) override {
    HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
      // A console shows UTF-16 whatever its code page.
      std::wstring wide = Wide(text);
      std::wstring_view rest = wide;
      while (!rest.empty()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
        if (!::WriteConsoleW(handle, rest.data(), chunk, &written, nullptr) || written == 0) return;
        rest.remove_prefix(written);
      }
      return;
    }
    // Redirected to a file or a pipe: UTF-8 bytes.
    while (!text.empty()) {
      DWORD written = 0;
      DWORD chunk = static_cast<DWORD>(std::min(text.size(), kMaxTransfer));
      if (!::WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0) return;
      text.remove_prefix(written);
    }
  }

 private:
  struct FileIdentity {
    DWORD volume = 0;
    unsigned long long index = 0;
  };

  // The volume serial number and file index of an existing file, links
  // followed. Devices have none.
  static bool Identify(const std::wstring& path, FileIdentity* identity) {
    if (IsDeviceNamespace(path)) return false;
    HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool known =
        ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known) return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->index =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
  }

  // A failure to open `path`; a folder is named as such, since Windows
  // reports only that access was denied.
  static Status OpenFailed(const std::string& what, const std::string& path,
                           const std::wstring& wide, DWORD error) {
    if (IsFolder(wide)) return Status::OpenFailed(FileMessage(what, path, FolderReason()));
    return Status::OpenFailed(FileMessage(what, path, SystemErrorText(error)));
  }

  DirectOutputFile stdout_;
};

}  // namespace

Env& Env::Default() {
  static WindowsEnv env;
  return env;
}

}  // namespace vantrel
