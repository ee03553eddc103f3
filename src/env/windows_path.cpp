/*
 * Turns UTF-8 paths into the wide form the Windows file functions take, and finds the name a
 * folder stores for a file. SystemPath converts with Wide, leaves device and "\\?\" paths alone,
 * asks the system for the full path and lets ChooseSystemPath pick the spelling. That choice
 * touches no system state, so it can be tested by itself.
 */
#include "env/windows_path.h"

#include <windows.h>

#include "env/utf16.h"

namespace vantrel {
namespace {

// The most characters a path may have in its plain form, with room for the
// suffix of a temporary file beside it.
constexpr std::size_t kShortPathLimit = MAX_PATH - 24;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

}  // namespace

std::wstring Wide(std::string_view utf8) {
  std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

bool IsDeviceNamespace(std::wstring_view path) {
  if (path.size() < 4 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || path[2] != L'.' ||
      !IsSeparator(path[3])) {
    return false;
  }
  std::wstring_view rest = path.substr(4);
  // A drive after the prefix means a file: "\\.\C:\x" leaves "C:\x" and gives false, while
  // "\\.\NUL" gives true.
  return !(rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == L':');
}

std::wstring ChooseSystemPath(const std::wstring& typed, const std::wstring& full) {
  // MAX_PATH is 260, so a full path of 235 characters stays as typed and one of 236 goes on to the
  // long forms.
  if (full.size() < kShortPathLimit) return typed;
  if (full.size() >= 3 && IsDriveLetter(full[0]) && full[1] == L':' && full[2] == L'\\') {
    return L"\\\\?\\" + full;
  }
  if (full.size() >= 3 && full[0] == L'\\' && full[1] == L'\\' && full[2] != L'.' &&
      full[2] != L'?') {
    // Both leading backslashes are dropped: "\\server\share\x" becomes "\\?\UNC\server\share\x".
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return typed;
}

std::wstring SystemPath(std::string_view path) {
  std::wstring wide = Wide(path);
  if (IsDeviceNamespace(wide)) return wide;
  if (wide.size() >= 4 && IsSeparator(wide[0]) && IsSeparator(wide[1]) && wide[2] == L'?') {
    return wide;
  }
  // With no buffer the call returns the size needed, terminating null included; the second call
  // returns the length without it.
  DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  length = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  // A length that does not fit means the full path grew between the calls, as when the current
  // folder changes; the typed path is then used.
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  return ChooseSystemPath(wide, full);
}

std::wstring StoredName(const std::wstring& path) {
  std::wstring::size_type separator = path.find_last_of(L"\\/");
  std::wstring typed = separator == std::wstring::npos ? path : path.substr(separator + 1);
  // A wildcard would let the search find another file.
  if (typed.empty() || typed.find_first_of(L"*?") != std::wstring::npos ||
      IsDeviceNamespace(path)) {
    return typed;
  }
  WIN32_FIND_DATAW entry;
  HANDLE search =
      ::FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return typed;
  ::FindClose(search);
  return entry.cFileName;
}

}  // namespace vantrel
