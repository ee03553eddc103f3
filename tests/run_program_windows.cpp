// Runs the built program in a child process with its output captured.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "windows_support.h"

namespace vantrel::testing {
namespace {

// Appends `arg` quoted so that the child's start-up code splits it back out
// unchanged: backslashes are literal except before a double quote, where
// each one and the quote itself are escaped.
void AppendQuoted(const std::wstring& arg, std::wstring* line) {
  if (!line->empty()) line->push_back(L' ');
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line->append(arg);
    return;
  }
  line->push_back(L'"');
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      line->append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      line->append(backslashes * 2 + 1, L'\\');
    } else {
      line->append(backslashes, L'\\');
    }
    line->push_back(arg[i]);
  }
  line->push_back(L'"');
}

std::wstring CommandLine(const std::wstring& binary, const std::vector<std::string>& args) {
  std::wstring line;
  AppendQuoted(binary, &line);
  for (const std::string& arg : args) AppendQuoted(Wide(arg), &line);
  return line;
}

void ReadAll(HANDLE pipe, std::string* sink) {
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
    sink->append(buffer, got);
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* out() { return &handle_; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// Starts the program on `args` in `working_dir` ("" for this one's) with
// the given standard handles, which it inherits.
PROCESS_INFORMATION StartProgram(const std::vector<std::string>& args,
                                 const std::string& working_dir, HANDLE input, HANDLE output,
                                 HANDLE error) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  std::wstring binary = Wide(VantrelBinary());
  std::wstring command_line = CommandLine(binary, args);
  std::wstring folder = Wide(working_dir);
  PROCESS_INFORMATION process{};
  if (DWORD failure = StartProcess(binary, command_line, true, 0, folder, &startup, &process)) {
    throw std::runtime_error("CreateProcessW failed for " + VantrelBinary() + ": error " +
                             std::to_string(failure));
  }
  return process;
}

// A pipe whose write end a child inherits and whose read end it does not.
void InheritedPipe(SECURITY_ATTRIBUTES* inherit, Handle* read, Handle* write) {
  if (!::CreatePipe(read->out(), write->out(), inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  ::SetHandleInformation(read->get(), HANDLE_FLAG_INHERIT, 0);
}

// The file that takes standard output instead of the pipe, when `options`
// names one.
void OpenStdoutFile(const RunOptions& options, SECURITY_ATTRIBUTES* inherit, Handle* file) {
  if (options.stdout_path.empty()) return;
  *file->out() = ::CreateFileW(Wide(options.stdout_path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                               inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file->get() == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create stdout file");
}

}  // namespace

RunResult RunVantrel(const RunOptions& options) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle out_read, out_write, err_read, err_write, out_file;
  InheritedPipe(&inherit, &out_read, &out_write);
  InheritedPipe(&inherit, &err_read, &err_write);
  OpenStdoutFile(options, &inherit, &out_file);
  Handle null_input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr));
  PROCESS_INFORMATION process =
      StartProgram(options.args, options.working_dir, null_input.get(),
                   options.stdout_path.empty() ? out_write.get() : out_file.get(), err_write.get());
  Handle process_handle(process.hProcess);
  Handle thread_handle(process.hThread);
  // The child holds the only write ends now, so the reads end when it does.
  out_write.Close();
  err_write.Close();
  out_file.Close();

  RunResult result;
  std::thread err_reader(ReadAll, err_read.get(), &result.err);
  ReadAll(out_read.get(), &result.out);
  err_reader.join();
  ::WaitForSingleObject(process_handle.get(), INFINITE);
  DWORD code = 0;
  result.exit_status =
      ::GetExitCodeProcess(process_handle.get(), &code) ? static_cast<int>(code) : -1;
  return result;
}

// The exit code TerminateProcess gives a killed program; the program's own
// are 0 to 3.
constexpr UINT kKilledExitCode = 0xDEAD;

StartedVantrel::StartedVantrel(const std::string& working_dir, const std::vector<std::string>& args,
                               const std::vector<int>&) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle null_device(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                   nullptr));
  PROCESS_INFORMATION process =
      StartProgram(args, working_dir, null_device.get(), null_device.get(), null_device.get());
  ::CloseHandle(process.hThread);
  process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

StartedVantrel::~StartedVantrel() {
  Wait();
  ::CloseHandle(reinterpret_cast<HANDLE>(process_));
}

void StartedVantrel::Kill() {
  if (!waited_) ::TerminateProcess(reinterpret_cast<HANDLE>(process_), kKilledExitCode);
}

void StartedVantrel::Signal(int) {}

void StartedVantrel::Ended(int) {}

bool StartedVantrel::Running() {
  return !waited_ && ::WaitForSingleObject(reinterpret_cast<HANDLE>(process_), 0) == WAIT_TIMEOUT;
}

bool StartedVantrel::Wait() {
  if (!waited_) {
    HANDLE process = reinterpret_cast<HANDLE>(process_);
    ::WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    killed_ = ::GetExitCodeProcess(process, &code) && code == kKilledExitCode;
    waited_ = true;
  }
  return killed_;
}

}  // namespace vantrel::testing
