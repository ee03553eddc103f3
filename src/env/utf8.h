#ifndef VANTREL_ENV_UTF8_H_
#define VANTREL_ENV_UTF8_H_

// UTF-8, decoded and encoded: what every part of the tool that shows,
// converts or checks text uses to tell a character from a stray byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// Whether `byte` continues a character of two or more bytes (10xxxxxx).
inline bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Whether a UTF-16 surrogate (U+D800 to U+DFFF) encoded on its own, in
// three bytes, counts as a character. Windows file names may hold such
// units; text does not.
enum class Surrogates { kRefused, kAllowed };

// The length of the UTF-8 character at the start of `text`, its code point
// in `*code`; 0, with `*code` untouched, when the bytes there are no
// character: an empty `text`, a stray continuation byte, a lead byte without
// all its continuation bytes, an overlong form, a value past U+10FFFF, or a
// surrogate unless `surrogates` allows it.
std::size_t DecodeUtf8(std::string_view text, char32_t* code,
                       Surrogates surrogates = Surrogates::kRefused);

// Appends the UTF-8 form of `code`, which is at most U+10FFFF.
void AppendUtf8(char32_t code, std::string* out);

}  // namespace vantrel

#endif  // VANTREL_ENV_UTF8_H_
