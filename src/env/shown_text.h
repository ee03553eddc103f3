#ifndef VANTREL_ENV_SHOWN_TEXT_H_
#define VANTREL_ENV_SHOWN_TEXT_H_

// How text from files and arguments (lines, paths) is shown inside the
// tool's one-line messages, so that no byte of it can garble the terminal
// or break the line.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// The most bytes of a line that a message quotes.
inline constexpr std::size_t kShownLineLimit = 60;

// `text` with the bytes of every control character (below 0x20 but tab,
// 0x7F, and U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F") and every byte that
// is not part of a valid UTF-8 character written as "\xNN" (upper-case hex
// digits); everything else is kept.
std::string ShownText(std::string_view text);

// The first `limit` bytes of `text` or fewer, ending at a character
// boundary: a valid UTF-8 character is never cut in two.
std::string_view CutAtCharacter(std::string_view text, std::size_t limit);

// A line as a message quotes it: cut to kShownLineLimit bytes at a
// character boundary, then shown, with "..." when it was cut.
std::string ShownLine(std::string_view line);

}  // namespace vantrel

#endif  // VANTREL_ENV_SHOWN_TEXT_H_
