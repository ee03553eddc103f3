#ifndef VANTREL_GALPHA_CASE_FOLD_H_
#define VANTREL_GALPHA_CASE_FOLD_H_

#include <string>
#include <string_view>

namespace vantrel {

// Case folding: "A" to "Z" become "a" to "z"; every other byte, those above
// 0x7F included, stays as it is. Folding never changes the length.
constexpr char FoldByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Appends the folded `text` to `*out`.
void AppendFolded(std::string_view text, std::string* out);

// The folded copy of `text`.
std::string Folded(std::string_view text);

// Whether folded `text` begins with `lower_key`, which must itself be folded.
bool StartsWithFolded(std::string_view text, std::string_view lower_key);

}  // namespace vantrel

#endif  // VANTREL_GALPHA_CASE_FOLD_H_
