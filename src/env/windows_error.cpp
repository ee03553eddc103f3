/*
 * Looks up the system's text for a Windows error code and makes one UTF-8 line of it, with a
 * number or a second code's text to stand in where there is none.
 */
#include "env/windows_error.h"

#include <windows.h>

#include <algorithm>

#include "env/windows_path.h"

namespace vantrel {

namespace {

// The system's one-line text for `error`; empty when it has none.
std::string FindSystemText(unsigned long error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, hence the LocalFree below. Inserts such as %1 stay as they
  // are, since no arguments are passed for them.
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length > 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  std::replace(text.begin(), text.end(), L'\r', L' ');
  std::replace(text.begin(), text.end(), L'\n', L' ');
  return Narrow(text);
}

}  // namespace

std::string SystemErrorText(unsigned long error) {
  std::string text = FindSystemText(error);
  if (text.empty()) return "error " + std::to_string(error);
  return text;
}

std::string SystemErrorText(unsigned long error, unsigned long fallback) {
  std::string text = FindSystemText(error);
  // The fallback goes through the one-argument form, so with no text for either code the result
  // names `fallback`, not `error`.
  return text.empty() ? SystemErrorText(fallback) : text;
}

}  // namespace vantrel
