/*
 * Gives the Windows tests their sample tracks, path conversions, file attributes, pipes and
 * process starts. Paths are held as UTF-8 and widened to UTF-16 for the Win32 calls.
 * ScopedAttribute and PipeReader tie system state to the life of an object: the first clears its
 * attribute when destroyed, the second reads in a thread that Finish joins before the caller sees
 * the bytes.
 */
#include "windows_support.h"

#include <windows.h>

#include <algorithm>

#include "env/utf16.h"
#include "fixtures.h"
#include "scoped_temp_dir.h"

namespace vantrel::testing {

std::string Track(int waypoints, std::string* values) {
  std::vector<std::string> lines;
  for (int i = 0; i < waypoints; ++i) {
    // The remainder keeps four digits after the point: i = 0 gives 0.1000, 8999 gives 0.9999 and
    // 9000 starts again at 0.1000.
    std::string value = "0." + std::to_string(1000 + i % 9000);
    lines.push_back("wp_galpha=(" + value + ")");
    lines.push_back("wp_ptrs=(" + std::to_string(i) + ",1,-1,0)");
    values->append(value).append("\r\n");
  }
  return CrLf(lines);
}

std::wstring Wide(const std::string& utf8) {
  std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::wstring LongForm(const std::string& path) {
  // Windows takes a path with this prefix literally, so it must be absolute, with backslashes and
  // no "." or ".." parts.
  std::wstring form = L"\\\\?\\";
  form.append(Wide(path));
  return form;
}

unsigned long Attributes(const std::string& path) {
  return ::GetFileAttributesW(Wide(path).c_str());
}

ScopedAttribute::ScopedAttribute(std::string path, unsigned long attribute)
    : path_(std::move(path)), attribute_(attribute) {
  DWORD old = Attributes(path_);
  set_ = old != INVALID_FILE_ATTRIBUTES &&
         ::SetFileAttributesW(Wide(path_).c_str(), old | attribute_) != 0 &&
         (Attributes(path_) & attribute_) != 0;
}

ScopedAttribute::~ScopedAttribute() {
  // The attributes are read afresh so that other bits changed in the meantime survive; a file that
  // is gone is left alone.
  DWORD now = Attributes(path_);
  if (now != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(Wide(path_).c_str(), now & ~attribute_);
}

std::string PipeName(std::string_view what) {
  std::string name = "\\\\.\\pipe\\vantrel-test-";
  name.append(std::to_string(::GetCurrentProcessId())).append("-").append(what);
  return name;
}

PipeReader::PipeReader(std::string name, std::size_t limit) : name_(std::move(name)) {
  pipe_ = ::CreateNamedPipeW(Wide(name_).c_str(), PIPE_ACCESS_INBOUND,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                             nullptr);
  if (pipe_ == INVALID_HANDLE_VALUE) return;
  thread_ = std::thread([this, limit] {
    // A client may connect between the creation of the pipe and this call; the error then means
    // success.
    if (::ConnectNamedPipe(pipe_, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED) {
      char buffer[4096];
      DWORD got = 0;
      // With a limit of 5000, a full first read of 4096 bytes leaves at most 904 for the next.
      while (received_.size() < limit &&
             ::ReadFile(pipe_, buffer,
                        static_cast<DWORD>(std::min(sizeof buffer, limit - received_.size())), &got,
                        nullptr) &&
             got > 0) {
        received_.append(buffer, got);
      }
    }
    ::CloseHandle(pipe_);
  });
}

PipeReader::~PipeReader() { Finish(); }

const std::string& PipeReader::Received() {
  Finish();
  return received_;
}

void PipeReader::Finish() {
  // Not joinable means that no pipe was made or that an earlier call has joined, so Received and
  // the destructor can both come here.
  if (!thread_.joinable()) return;
  // A client that never came would leave the thread waiting for one: be
  // that client. Once a client has come, this open fails harmlessly.
  HANDLE client = ::CreateFileW(Wide(name_).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
  thread_.join();
}

unsigned long StartProcess(const std::wstring& application, std::wstring command_line, bool inherit,
                           unsigned long flags, const std::wstring& folder, STARTUPINFOW* startup,
                           PROCESS_INFORMATION* process) {
  constexpr int kAttempts = 5;
  DWORD failure = ERROR_SUCCESS;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (::CreateProcessW(application.empty() ? nullptr : application.c_str(), command_line.data(),
                         nullptr, nullptr, inherit ? TRUE : FALSE, flags, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), startup, process)) {
      return ERROR_SUCCESS;
    }
    failure = ::GetLastError();
    // Only this error is tried again, after a pause that grows by 20 ms each time.
    if (failure != ERROR_INTERNAL_ERROR) break;
    ::Sleep(static_cast<DWORD>(20 * attempt));
  }
  return failure;
}

}  // namespace vantrel::testing
