#ifndef VANTREL_EDIT_JSON_TEXT_H_
#define VANTREL_EDIT_JSON_TEXT_H_

#include <string>
#include <string_view>

namespace vantrel {

// Appends `text` as a JSON string, quotes included, that is safe inside an
// HTML <script> element: each byte that is not part of a valid UTF-8
// character becomes U+FFFD; `"`, `\` and controls are escaped as JSON
// requires, and `<`, `>`, `&`, U+2028 and U+2029 as \uXXXX, so that no text
// can end the element, open a comment or add markup.
void AppendJsonString(std::string_view text, std::string* out);

}  // namespace vantrel

#endif  // VANTREL_EDIT_JSON_TEXT_H_
