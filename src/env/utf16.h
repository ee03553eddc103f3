#ifndef VANTREL_ENV_UTF16_H_
#define VANTREL_ENV_UTF16_H_

// Conversions between the tool's UTF-8 paths and the UTF-16 text of the
// Windows API. Windows file names are sequences of 16-bit units that need
// not be valid UTF-16, so a lone surrogate is carried through as its
// three-byte UTF-8 form (as in WTF-8) and every name round-trips.

#include <string>
#include <string_view>

namespace vantrel {

// Malformed UTF-8 becomes U+FFFD, one per bad byte.
std::u16string Utf8ToUtf16(std::string_view utf8);

std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace vantrel

#endif  // VANTREL_ENV_UTF16_H_
