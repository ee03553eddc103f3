#ifndef VANTREL_ENV_WINDOWS_ERROR_H_
#define VANTREL_ENV_WINDOWS_ERROR_H_

#include <string>

namespace vantrel {

// The system's own text for a Windows error code (GetLastError()), in
// UTF-8 on one line: the CR LF that ends it, or breaks it, removed.
std::string SystemErrorText(unsigned long error);

// The same for `error`, or for `fallback` where the system has no text for
// `error` (older versions of Windows, and Wine, lack some).
std::string SystemErrorText(unsigned long error, unsigned long fallback);

}  // namespace vantrel

#endif  // VANTREL_ENV_WINDOWS_ERROR_H_
