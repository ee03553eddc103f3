/*
 * Turns text into JSON strings byte by byte, judging ASCII directly and leaving longer characters
 * to DecodeUtf8().
 */
#include "edit/json_text.h"

#include "env/utf8.h"

namespace vantrel {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(char32_t code, std::string* out) {
  out->append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(kHex[(code >> shift) & 0xF]);
}

}  // namespace

void AppendJsonString(std::string_view text, std::string* out) {
  out->push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      if (byte == '"' || byte == '\\') {
        out->push_back('\\');
        out->push_back(static_cast<char>(byte));
      } else if (byte < 0x20 || byte == 0x7F || byte == '<' || byte == '>' || byte == '&') {
        AppendEscape(byte, out);
      } else {
        out->push_back(static_cast<char>(byte));
      }
      continue;
    }
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0) {
      AppendEscape(0xFFFD, out);
      // Skips one byte only, so that a valid character right after a broken one is still read: C3
      // followed by "(" gives U+FFFD and then "(".
      ++i;
    } else if (code == 0x2028 || code == 0x2029) {
      AppendEscape(code, out);
      i += length;
    } else {
      out->append(text.substr(i, length));
      i += length;
    }
  }
  out->push_back('"');
}

}  // namespace vantrel
