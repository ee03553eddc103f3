#include "env/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

struct ShownCase {
  std::string text;
  std::string shown;
};

TEST(ShownTextTest, EscapesControlBytesAndInvalidUtf8) {
  const std::vector<ShownCase> cases = {
      {"0.5 plain", "0.5 plain"},
      {"tab\tkept", "tab\tkept"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"lone\rCR", "lone\\x0DCR"},
      {"new\nline", "new\\x0Aline"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7F"},
      {"\x1f \x20", "\\x1F  "},
      {"\xEF\xBB\xBF"
       "0.509",
       "\xEF\xBB\xBF"
       "0.509"},  // a mark is valid UTF-8
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x8F\x81 flag", "\xF0\x9F\x8F\x81 flag"},
      {"\xE9t\xE9", "\\xE9t\\xE9"},                  // Latin-1
      {"\xC3", "\\xC3"},                             // cut short at the end
      {"\xC3(", "\\xC3("},                           // lead without continuation
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xF5\x80", "\\xF5\\x80"},
      {"\x80 stray", "\\x80 stray"},
      // C1 controls: U+009B starts an escape sequence on many terminals.
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"\xC2\x80\xC2\x85\xC2\x9F", "\\xC2\\x80\\xC2\\x85\\xC2\\x9F"},
      {"\xC2\xA0nbsp \xC2\x7F", "\xC2\xA0nbsp \\xC2\\x7F"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(ShownText(c.text), c.shown) << "text '" << c.shown << "'";
  }
}

struct CutCase {
  std::string text;
  std::size_t limit;
  std::string cut;
};

TEST(ShownTextTest, CutsAtACharacterBoundary) {
  const std::vector<CutCase> cases = {
      {"abcdef", 4, "abcd"},
      {"abc", 4, "abc"},
      {"ab\xC3\xA9", 3, "ab"},  // é would straddle the limit
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
      {"a\xE2\x82\xAC", 3, "a"},
      {"a\xF0\x9F\x8F\x81", 4, "a"},
      {"ab\xE9\xE9", 3, "ab\xE9"},  // an invalid byte is one byte wide
      {"a\xC3", 2, "a\xC3"},
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(CutAtCharacter(c.text, c.limit), c.cut)
        << "text '" << ShownText(c.text) << "' limit " << c.limit;
  }
}

TEST(ShownTextTest, ShowsALineCutFirstThenEscaped) {
  EXPECT_EQ(ShownLine(std::string(60, 'x')), std::string(60, 'x'));
  EXPECT_EQ(ShownLine(std::string(61, 'x')), std::string(60, 'x') + "...");
  // The limit counts the bytes of the file, not of what is shown.
  const std::string escapes(60, '\x1b');
  std::string shown;
  for (int i = 0; i < 60; ++i) shown += "\\x1B";
  EXPECT_EQ(ShownLine(escapes + "tail"), shown + "...");
  // A character across byte 60 is left out whole.
  EXPECT_EQ(ShownLine(std::string(59, 'x') + "\xC3\xA9"), std::string(59, 'x') + "...");
}

}  // namespace
}  // namespace vantrel
