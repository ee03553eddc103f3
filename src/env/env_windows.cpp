// The Windows environment: wide-character file APIs on UTF-16 paths, raw
// handle writes (so CR LF reaches a console, file or pipe as it was
// written), and a temporary file beside the target that MoveFileExW puts in
// place for every replacement.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "env/env.h"
#include "env/temporary_name.h"
#include "env/windows_error.h"
#include "env/windows_path.h"

namespace vantrel {
namespace {

using Code = Status::Code;

// The most bytes handed to one ReadFile or WriteFile call (a DWORD count).
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Attributes a replacement keeps from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW-w64's headers lack.
constexpr DWORD kDirectoryNotSupported = 336;

// The system's words for a read-only file where a file to write was
// wanted; where it has none, what Windows itself reports then.
std::string ReadOnlyReason() { return SystemErrorText(ERROR_FILE_READ_ONLY, ERROR_ACCESS_DENIED); }

Status Failed(Code code, const std::string& path, DWORD error) {
  return Status::System(code, path, SystemErrorText(error));
}

bool IsFolder(const std::wstring& path) {
  if (IsDeviceNamespace(path)) return false;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Ends the process at once when the reader of its standard output has gone.
[[noreturn]] void EndForGoneReader();

// Whether `error` says that the reading end of a pipe has been closed.
bool IsClosedPipe(DWORD error) { return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE; }

// Writes all of `data`. With `end_if_reader_gone`, a pipe whose reader has
// gone ends the process (see EndForGoneReader).
Status WriteAll(HANDLE handle, std::string_view data, const std::string& path,
                bool end_if_reader_gone = false) {
  while (!data.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min(data.size(), kMaxTransfer));
    DWORD written = 0;
    if (!::WriteFile(handle, data.data(), chunk, &written, nullptr)) {
      const DWORD error = ::GetLastError();
      if (end_if_reader_gone && IsClosedPipe(error)) EndForGoneReader();
      return Failed(Code::kWriteFailed, path, error);
    }
    if (written == 0) return Failed(Code::kWriteFailed, path, ERROR_WRITE_FAULT);
    data.remove_prefix(written);
  }
  return Status::Ok();
}

// The facts of the file behind `handle`.
FileFacts FactsOf(HANDLE handle) {
  FileFacts facts;
  facts.type = FileFacts::Type::kOther;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
    return facts;
  }
  facts.type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileFacts::Type::kFolder
                                                                       : FileFacts::Type::kRegular;
  facts.device = info.dwVolumeSerialNumber;
  facts.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  facts.mode = info.dwFileAttributes;
  return facts;
}

// Facts about `path`, links followed. Something in the device namespace is
// not opened: merely looking at a named pipe takes up the pipe instance its
// writer is waiting for.
Status FactsOfPath(const std::wstring& wide, const std::string& path, FileFacts* facts) {
  *facts = FileFacts();
  if (IsDeviceNamespace(wide)) {
    facts->type = FileFacts::Type::kOther;
    return Status::Ok();
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Status::Ok();
    return Failed(Code::kOpenFailed, path, error);
  }
  *facts = FactsOf(handle);
  ::CloseHandle(handle);
  return Status::Ok();
}

class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~WindowsInputFile() override { ::CloseHandle(handle_); }

  Status Read(char* buffer, std::size_t size, std::size_t* count) override {
    DWORD chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, chunk, &got, nullptr)) {
      DWORD error = ::GetLastError();
      *count = 0;
      // A pipe whose writer has gone is at its end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return Status::Ok();
      return Failed(Code::kReadFailed, path_, error);
    }
    *count = got;
    return Status::Ok();
  }

 private:
  HANDLE handle_;
  std::string path_;
};

// Standard output, or an existing device (NUL, CON, a pipe) written in place.
// Standard output is not owned: its reader going away ends the process.
class DirectOutputFile final : public OutputFile {
 public:
  DirectOutputFile(HANDLE handle, bool owned, std::string path)
      : handle_(handle), owned_(owned), path_(std::move(path)) {}
  ~DirectOutputFile() override {
    if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  Status Write(std::string_view data) override { return WriteAll(handle_, data, path_, !owned_); }

  // Devices and pipes have nothing to sync.
  Status Sync() override { return Status::Ok(); }

  Status Close() override {
    if (!owned_ || handle_ == INVALID_HANDLE_VALUE) return Status::Ok();
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) return Failed(Code::kCloseFailed, path_, ::GetLastError());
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
};

// A new file being written.
class TemporaryFile final : public OutputFile {
 public:
  TemporaryFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  ~TemporaryFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  Status Write(std::string_view data) override { return WriteAll(handle_, data, path_); }

  Status Sync() override {
    if (!::FlushFileBuffers(handle_)) return Failed(Code::kSyncFailed, path_, ::GetLastError());
    return Status::Ok();
  }

  Status Close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (handle != INVALID_HANDLE_VALUE && !::CloseHandle(handle)) {
      return Failed(Code::kCloseFailed, path_, ::GetLastError());
    }
    return Status::Ok();
  }

 private:
  HANDLE handle_;
  std::string path_;
};

// The temporary file to remove when the console asks the process to end
// (Ctrl-C, Ctrl-Break, closing the window). The handler runs on a thread of
// its own, so the record and the file change together under the lock.
SRWLOCK cleanup_lock = SRWLOCK_INIT;
std::wstring cleanup_path;

BOOL WINAPI OnConsoleEvent(DWORD) {
  ::AcquireSRWLockExclusive(&cleanup_lock);
  if (!cleanup_path.empty()) ::DeleteFileW(cleanup_path.c_str());
  // The end a console event gives a program that does not handle it; the
  // lock stays held, so no rename can follow.
  ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// The exit status of a run whose output was cut short by a failed write.
constexpr UINT kWriteFailedStatus = 3;

// "vantrel.exe big.aiw | more", left early: as SIGPIPE ends a program on
// POSIX systems, at once and without a message, since nobody is left to
// read what follows. The status is that of any failed write: the output was
// cut short. A temporary file being written goes too.
void EndForGoneReader() {
  ::AcquireSRWLockExclusive(&cleanup_lock);
  if (!cleanup_path.empty()) ::DeleteFileW(cleanup_path.c_str());
  ::TerminateProcess(::GetCurrentProcess(), kWriteFailedStatus);
  ::ExitProcess(kWriteFailedStatus);  // not reached
}

class CleanupLock {
 public:
  CleanupLock() { ::AcquireSRWLockExclusive(&cleanup_lock); }
  ~CleanupLock() { ::ReleaseSRWLockExclusive(&cleanup_lock); }
  CleanupLock(const CleanupLock&) = delete;
  CleanupLock& operator=(const CleanupLock&) = delete;
};

unsigned long long TempSeed() {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<unsigned long long>(counter.QuadPart) ^
         (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32);
}

class WindowsFolder final : public Folder {
 public:
  // `prefix` is the folder in the system's form with its separator, or
  // empty for the current folder.
  WindowsFolder(std::wstring prefix, std::string shown_path)
      : prefix_(std::move(prefix)), shown_path_(std::move(shown_path)) {}

  const std::string& shown_path() const override { return shown_path_; }

  Status GetFacts(const std::string& name, FileFacts* facts) override {
    return FactsOfPath(Full(name), Shown(name), facts);
  }

  Status GetOwnFacts(FileFacts* facts) override {
    return FactsOfPath(prefix_.empty() ? std::wstring(L".") : prefix_, shown_path_, facts);
  }

  Status CheckWritable(const std::string& name) override;

  // Windows offers no way to ask without trying; a folder that refuses new
  // files is found when the temporary file is made.
  Status CheckCanCreate() override { return Status::Ok(); }

  Status CreateTemporaryFile(const std::string& stem, std::string* name,
                             std::unique_ptr<OutputFile>* file) override;

  Status SetAttributes(const std::string& name, const FileFacts& like) override {
    DWORD kept = like.exists() ? like.mode & kKeptAttributes : 0;
    if (kept != 0 && !::SetFileAttributesW(Full(name).c_str(), kept)) {
      return Failed(Code::kSetAttributesFailed, Shown(name), ::GetLastError());
    }
    return Status::Ok();
  }

  Status Rename(const std::string& from, const std::string& to) override {
    CleanupLock lock;
    if (::MoveFileExW(Full(from).c_str(), Full(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      cleanup_path.clear();
      return Status::Ok();
    }
    DWORD error = ::GetLastError();
    bool in_use = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                  error == ERROR_LOCK_VIOLATION;
    return Failed(in_use ? Code::kFileInUse : Code::kRenameFailed, Shown(to), error);
  }

  // MOVEFILE_WRITE_THROUGH has made the move durable.
  Status Sync() override { return Status::Ok(); }

  void Remove(const std::string& name) override {
    CleanupLock lock;
    ::DeleteFileW(Full(name).c_str());
    cleanup_path.clear();
  }

 private:
  std::wstring Full(const std::string& name) const { return prefix_ + Wide(name); }
  std::string Shown(const std::string& name) const {
    return shown_path_ == "." ? name : shown_path_ + name;
  }

  std::wstring prefix_;
  std::string shown_path_;
};

Status WindowsFolder::CheckWritable(const std::string& name) {
  // The file must be one the user could have written in place (a read-only
  // file is not); checked without truncating it.
  HANDLE handle = ::CreateFileW(Full(name).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return Failed(Code::kOpenFailed, Shown(name), ::GetLastError());
  BY_HANDLE_FILE_INFORMATION info;
  bool read_only = ::GetFileInformationByHandle(handle, &info) &&
                   (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  ::CloseHandle(handle);
  // Windows itself refuses to open a read-only file for writing; Wine run
  // as root does not, so the attribute is checked as well.
  if (read_only) return Status::System(Code::kOpenFailed, Shown(name), ReadOnlyReason());
  return Status::Ok();
}

Status WindowsFolder::CreateTemporaryFile(const std::string& stem, std::string* name,
                                          std::unique_ptr<OutputFile>* file) {
  static const bool installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  static_cast<void>(installed);
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  auto create = [&](const std::string& candidate) {
    CleanupLock lock;
    std::wstring full = Full(candidate);
    // Shared for deletion, so that the console handler can remove it.
    handle = ::CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      cleanup_path = full;
      return CreateOutcome::kCreated;
    }
    error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateOutcome::kExists
                                                                       : CreateOutcome::kFailed;
  };
  if (!CreateWithTemporaryName(stem, TempSeed(), NameUnits::kUtf16, create, name)) {
    return Failed(Code::kCreateFailed, shown_path_, error);
  }
  *file = std::make_unique<TemporaryFile>(handle, Shown(*name));
  return Status::Ok();
}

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

// `wide` with a link in its last part resolved.
std::wstring RealPath(const std::wstring& wide) {
  DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return wide;
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return wide;
  std::wstring real = FinalPath(handle, wide);
  ::CloseHandle(handle);
  return real;
}

// "\\?\C:\x" shown as "C:\x".
std::string ShownFolder(const std::wstring& prefix, const std::string& typed) {
  if (prefix.rfind(L"\\\\?\\UNC\\", 0) == 0) return "\\\\" + Narrow(prefix.substr(8));
  if (prefix.rfind(L"\\\\?\\", 0) == 0) return Narrow(prefix.substr(4));
  return typed.empty() ? "." : typed;
}

class WindowsEnv final : public Env {
 public:
  WindowsEnv() : stdout_(::GetStdHandle(STD_OUTPUT_HANDLE), false, "") {}

  Status GetFacts(const std::string& path, FileFacts* facts) override {
    return FactsOfPath(SystemPath(path), path, facts);
  }

  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override {
    const std::wstring wide = SystemPath(path);
    // Shared for writing as well: the write-back opens the AIW file for
    // writing, to check that it may, while this handle is still open.
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      DWORD error = ::GetLastError();
      // Windows reports a folder only as access denied.
      if (IsFolder(wide)) return Status::System(Code::kOpenFailed, path, FolderReason());
      return Failed(Code::kOpenFailed, path, error);
    }
    *file = std::make_unique<WindowsInputFile>(handle, path);
    return Status::Ok();
  }

  Status OpenOwnDescriptor(const std::string&, std::unique_ptr<OutputFile>* file) override {
    file->reset();
    return Status::Ok();
  }

  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failed(Code::kOpenFailed, path, ::GetLastError());
    *file = std::make_unique<DirectOutputFile>(handle, true, path);
    return Status::Ok();
  }

  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override {
    const std::wstring real = RealPath(SystemPath(path));
    std::wstring::size_type separator = real.find_last_of(L"\\\\/");
    std::wstring prefix = separator == std::wstring::npos ? L"" : real.substr(0, separator + 1);
    // The name as stored, not as typed: the replacement then keeps it.
    *name = Narrow(StoredName(real));
    if (name->empty()) return Status::System(Code::kOpenFailed, path, FolderReason());
    if (!prefix.empty() && ::GetFileAttributesW(prefix.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return Failed(Code::kCreateFailed, path, ::GetLastError());
    }
    std::string::size_type typed_end = path.find_last_of("\\\\/");
    std::string typed = typed_end == std::string::npos ? "" : path.substr(0, typed_end + 1);
    if (real != SystemPath(path)) typed = Narrow(prefix);
    *folder = std::make_unique<WindowsFolder>(prefix, ShownFolder(prefix, typed));
    return Status::Ok();
  }

  OutputFile& StandardOutput() override { return stdout_; }

  FileFacts StandardOutputFacts() override { return FactsOfStandard(STD_OUTPUT_HANDLE); }
  FileFacts StandardErrorFacts() override { return FactsOfStandard(STD_ERROR_HANDLE); }

  // Windows has no sticky folders: whom a file belongs to never keeps a
  // user from renaming over it.
  std::uint32_t UserId() override { return 0; }
  bool IsPrivileged() override { return false; }

  void WriteStandardError(std::string_view text) override;

 private:
  static FileFacts FactsOfStandard(DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FileFacts();
    return FactsOf(handle);
  }

  DirectOutputFile stdout_;
};

void WindowsEnv::WriteStandardError(std::string_view text) {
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

}  // namespace

std::string FolderReason() {
  // Where the system has no words for it, what Windows itself reports then.
  return SystemErrorText(kDirectoryNotSupported, ERROR_ACCESS_DENIED);
}

std::string MissingReason() { return SystemErrorText(ERROR_FILE_NOT_FOUND); }

Env& Env::Default() {
  static WindowsEnv env;
  return env;
}

}  // namespace vantrel
