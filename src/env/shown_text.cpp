#include "env/shown_text.h"

#include "env/utf8.h"

namespace vantrel {
namespace {

// The length of the valid UTF-8 character at the start of `text`, or 0 when
// its first byte does not begin one.
std::size_t CharacterLength(std::string_view text) {
  char32_t code = 0;
  return DecodeUtf8(text, &code);
}

// Control characters: C0 but tab, DEL, and C1 (U+0080 to U+009F), whose
// U+009B many terminals take as the start of an escape sequence.
bool IsControl(char32_t code) {
  return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

void AppendEscaped(unsigned char byte, std::string* out) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out->append("\\x");
  out->push_back(kHex[byte >> 4]);
  out->push_back(kHex[byte & 0xF]);
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0 || IsControl(code)) {
      // Each byte of a control character is shown, as is a byte that is
      // no character.
      const std::size_t end = i + (length == 0 ? 1 : length);
      for (; i < end; ++i) AppendEscaped(static_cast<unsigned char>(text[i]), &out);
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = CharacterLength(text.substr(end));
    const std::size_t next = end + (length == 0 ? 1 : length);
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string ShownLine(std::string_view line) {
  const std::string_view cut = CutAtCharacter(line, kShownLineLimit);
  std::string shown = ShownText(cut);
  if (cut.size() < line.size()) shown.append("...");
  return shown;
}

}  // namespace vantrel
