#ifndef VANTREL_TESTS_TEXT_ENCODINGS_H_
#define VANTREL_TESTS_TEXT_ENCODINGS_H_

// Files as Windows editors and shells save text, for tests.

#include <string>
#include <string_view>

namespace vantrel::testing {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The bytes of `text` as UTF-16 after its byte-order mark, little-endian as
// Notepad's "Unicode" and Windows PowerShell 5.1 write it, or big-endian.
std::string Utf16File(std::u16string_view text, bool big_endian = false);

// ASCII text as UTF-16 text.
std::u16string Widened(std::string_view ascii);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_TEXT_ENCODINGS_H_
