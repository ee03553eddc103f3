#ifndef VANTREL_GALPHA_CHAR_CLASS_H_
#define VANTREL_GALPHA_CHAR_CLASS_H_

namespace vantrel {

// White space as the C library's isspace() has it in the neutral locale: tab,
// line feed, vertical tab, form feed, carriage return and space.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The digits "0" to "9", whatever the locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace vantrel

#endif  // VANTREL_GALPHA_CHAR_CLASS_H_
