/*
 * Builds UTF-16 test files byte by byte in the chosen order.
 */
#include "text_encodings.h"

namespace vantrel::testing {

std::string Utf16File(std::u16string_view text, bool big_endian) {
  std::string bytes;
  const auto append = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  };
  // The mark takes the same path as the text: FF FE little-endian, FE FF big-endian.
  append(0xFEFF);
  for (char16_t unit : text) append(unit);
  return bytes;
}

std::u16string Widened(std::string_view ascii) {
  std::u16string wide;
  // Without the unsigned step a negative char would be sign-extended.
  for (char c : ascii) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace vantrel::testing
