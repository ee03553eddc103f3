#ifndef VANTREL_TEXT_CHAR_CLASS_H_
#define VANTREL_TEXT_CHAR_CLASS_H_

#include <cstddef>
#include <string_view>

namespace vantrel {

// White space as the C library's isspace() has it in the neutral locale: tab,
// line feed, vertical tab, form feed, carriage return and space.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The digits "0" to "9", whatever the locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The position of the first byte from `i` on that is not white space.
constexpr std::size_t SkipSpace(std::string_view text, std::size_t i) {
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

// The position of the first byte from `i` on that is not a digit.
constexpr std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_CHAR_CLASS_H_
