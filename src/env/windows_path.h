#ifndef VANTREL_ENV_WINDOWS_PATH_H_
#define VANTREL_ENV_WINDOWS_PATH_H_

// Paths as the Windows file functions take them: UTF-16, and in the long
// "\\?\" form where the plain form would pass MAX_PATH characters.

#include <string>
#include <string_view>

namespace vantrel {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// Whether `path` names something in the device namespace ("\\.\pipe\x",
// "\\.\NUL", "\\.\COM1") rather than a file on a drive ("\\.\C:\x").
// Such a name must be opened only once, to be written: merely looking at a
// named pipe takes up the pipe instance its writer is waiting for.
bool IsDeviceNamespace(std::wstring_view path);

// The path to hand to the system for the UTF-8 `path`: as it is when its
// full path is short (with room for a temporary file's suffix) or when it
// is in the device namespace; otherwise its full path in the "\\?\" or
// "\\?\UNC\" form, which lifts the MAX_PATH limit. The length that counts
// is the full path's, not the typed one's: a short name in a deep current
// folder passes MAX_PATH too.
std::wstring SystemPath(std::string_view path);

// The choice SystemPath makes for the typed path `typed` whose full path,
// as GetFullPathNameW gives it, is `full`.
std::wstring ChooseSystemPath(const std::wstring& typed, const std::wstring& full);

// The last part of `path` as its folder stores it: the file's long name in
// the case it was made with, however `path` spells it (another case, an 8.3
// alias such as TRACK~1.AIW). A file put in place by a rename gets this name,
// so that the folder keeps showing the name it showed. The last part of
// `path` as it is when no file has it (a file yet to be made), when it holds
// a wildcard, or when `path` is in the device namespace.
std::wstring StoredName(const std::wstring& path);

}  // namespace vantrel

#endif  // VANTREL_ENV_WINDOWS_PATH_H_
