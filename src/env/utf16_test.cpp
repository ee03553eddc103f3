#include "env/utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures.h"

namespace vantrel {
namespace {

using testing::HexBytes;

std::string Hex(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
    out += buffer;
  }
  return out;
}

TEST(Utf16Test, ConvertsEveryLengthOfSequenceBothWays) {
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"", u""},
      {"track.aiw", u"track.aiw"},
      {"\xC3\xA9tape.aiw", u"\u00E9tape.aiw"},                // two bytes
      {"\xE9\x88\xB4\xE9\xB9\xBF.aiw", u"\u9234\u9E7F.aiw"},  // three bytes
      {"\xF0\x9F\x8F\x81.aiw", u"\U0001F3C1.aiw"},            // four bytes: a surrogate pair
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& [utf8, utf16] : cases) {
    EXPECT_EQ(Hex(Utf8ToUtf16(utf8)), Hex(utf16)) << "UTF-8 input: " << HexBytes(utf8);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << "UTF-16 input: " << Hex(utf16);
  }
}

TEST(Utf16Test, LoneSurrogatesRoundTrip) {
  // Windows allows such names; each must come back to the same file name.
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {{0xD800, u'a', u'.', u'a', u'i', u'w'},
       "\xED\xA0\x80"
       "a.aiw"},
      {{u'a', 0xDFFF}, "a\xED\xBF\xBF"},
      {{0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},  // a pair in the wrong order
      {{u'x', 0xDBFF}, "x\xED\xAF\xBF"},
  };
  for (const auto& [name, utf8] : cases) {
    EXPECT_EQ(HexBytes(Utf16ToUtf8(name)), HexBytes(utf8)) << Hex(name);
    EXPECT_EQ(Hex(Utf8ToUtf16(utf8)), Hex(name));
  }
}

TEST(Utf16Test, MalformedUtf8BecomesOneReplacementPerBadByte) {
  const char16_t r = 0xFFFD;
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"\x80", {r}},                       // a continuation byte alone
      {"a\xC3", {u'a', r}},                // cut short at the end
      {"\xC3(", {r, u'('}},                // a lead byte without its continuation
      {"\xC0\xAF", {r, r}},                // an overlong "/"
      {"\xE0\x80\xAF", {r, r, r}},         // another overlong "/"
      {"\xF4\x90\x80\x80", {r, r, r, r}},  // beyond U+10FFFF
      {"\xFF.x", {r, u'.', u'x'}},
  };
  for (const auto& [utf8, utf16] : cases) {
    EXPECT_EQ(Hex(Utf8ToUtf16(utf8)), Hex(utf16)) << "UTF-8 input: " << HexBytes(utf8);
  }
}

}  // namespace
}  // namespace vantrel
