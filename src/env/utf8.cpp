/*
 * Decodes one UTF-8 character at a time and encodes code points back. DecodeUtf8 takes the length
 * and the least allowed value from the lead byte, gathers six bits from each continuation byte,
 * and checks the result before it writes to `*code`.
 */
#include "env/utf8.h"

namespace vantrel {

std::size_t DecodeUtf8(std::string_view text, char32_t* code, Surrogates surrogates) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // below it, the form is overlong
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past U+10FFFF,
  // so both end in the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  // E0 80 AF, for instance, gathers to 0x2F, below the 0x800 that three bytes require.
  if (value < least || value > 0x10FFFF) return 0;
  if (surrogates == Surrogates::kRefused && value >= 0xD800 && value <= 0xDFFF) return 0;
  *code = value;
  return length;
}

// Surrogates are not refused here: they take the three-byte branch, which Utf16ToUtf8 needs for
// lone ones.
void AppendUtf8(char32_t code, std::string* out) {
  const auto byte = [out](char32_t bits) { out->push_back(static_cast<char>(bits)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

}  // namespace vantrel
