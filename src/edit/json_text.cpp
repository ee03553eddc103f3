#include "edit/json_text.h"

namespace vantrel {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(char32_t code, std::string* out) {
  out->append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(kHex[(code >> shift) & 0xF]);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 character of two or more bytes at the start
// of `text`, its code point in `*code`; 0 when the bytes there are none.
std::size_t DecodeCharacter(std::string_view text, char32_t* code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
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
    const std::size_t length = DecodeCharacter(text.substr(i), &code);
    if (length == 0) {
      AppendEscape(0xFFFD, out);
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
