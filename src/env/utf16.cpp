/*
 * Converts between UTF-8 and UTF-16 without ever failing as a whole. Both directions walk the
 * input once, and rely on DecodeUtf8 and AppendUtf8 for the byte forms.
 */
#include "env/utf16.h"

#include <cstdint>

#include "env/utf8.h"

namespace vantrel {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// For U+1F3C1, subtracting 0x10000 leaves 0xF3C1, whose upper bits 0x3C and lower ten bits 0x3C1
// give D83C DFC1.
void AppendUtf16(char32_t code, std::u16string* out) {
  if (code < 0x10000) {
    out->push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, as no byte yields more than one unit.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t code = 0;
    // Surrogates encoded on their own are kept: they name real files.
    const std::size_t length = DecodeUtf8(utf8.substr(i), &code, Surrogates::kAllowed);
    if (length == 0) {
      out.push_back(kReplacement);
      // Moves on by a single byte, so that a good character right after a bad lead byte is still
      // decoded.
      ++i;
      continue;
    }
    AppendUtf16(code, &out);
    i += length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = utf16[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // A high surrogate without a low one after it, or a low one alone, falls to the else branch.
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      char32_t low = utf16[++i];
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &out);
    } else {
      AppendUtf8(unit, &out);
    }
  }
  return out;
}

}  // namespace vantrel
