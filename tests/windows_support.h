#ifndef VANTREL_TESTS_WINDOWS_SUPPORT_H_
#define VANTREL_TESTS_WINDOWS_SUPPORT_H_

// What the Windows-only end-to-end tests share: tracks of any size, wide paths,
// file attributes and the server end of a named pipe. No system header is
// included here.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct _STARTUPINFOW;
struct _PROCESS_INFORMATION;

namespace vantrel::testing {

using Names = std::vector<std::string>;

// CreateProcessW on `command_line` with the program `application` (or the
// first word of the command line when empty), handles inherited when
// `inherit`, in `folder` (this process's when empty). Wine fails about one
// start in 3,000 with ERROR_INTERNAL_ERROR before any of the program has
// run when Linux randomizes the address-space layout (the new process's
// heap can cover the page Wine needs; cmake/mingw-w64.cmake says more).
// The tests run with the layout fixed, which ends that; where the system
// forbids fixing it, nothing was started, so the start is tried again, a
// few times. Returns 0, or the error of the last try.
unsigned long StartProcess(const std::wstring& application, std::wstring command_line, bool inherit,
                           unsigned long flags, const std::wstring& folder, _STARTUPINFOW* startup,
                           _PROCESS_INFORMATION* process);

// A track of `waypoints` racing-line waypoints; `*values` receives the
// values file the first usage makes of it.
std::string Track(int waypoints, std::string* values);

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// The "\\?\" form of an absolute path, which the C++ library lacks.
std::wstring LongForm(const std::string& path);

// The attributes of a file, or INVALID_FILE_ATTRIBUTES.
unsigned long Attributes(const std::string& path);

// Sets an attribute on a file, and clears it again when the test ends so
// that the folder can be removed.
class ScopedAttribute {
 public:
  ScopedAttribute(std::string path, unsigned long attribute);
  ~ScopedAttribute();
  ScopedAttribute(const ScopedAttribute&) = delete;
  ScopedAttribute& operator=(const ScopedAttribute&) = delete;

  // Whether the file system took the attribute.
  bool set() const { return set_; }

 private:
  std::string path_;
  unsigned long attribute_;
  bool set_ = false;
};

// A pipe name of this test process's own.
std::string PipeName(std::string_view what);

// The server end of a named pipe that reads at most `limit` bytes of what
// one client writes and then closes, in a thread of its own.
class PipeReader {
 public:
  PipeReader(std::string name, std::size_t limit);
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool ok() const { return thread_.joinable(); }

  // What was read; call once the client has ended.
  const std::string& Received();

 private:
  void Finish();

  std::string name_;
  void* pipe_;
  std::thread thread_;
  std::string received_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_WINDOWS_SUPPORT_H_
