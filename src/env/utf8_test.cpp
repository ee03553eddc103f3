/*
 * Tests the UTF-8 decoder and encoder against a table, against each other and by exhaustion. The
 * table fixes the boundary values and the malformed forms. The second test encodes each code point
 * and decodes it again, and the third uses the encoder's output as the list of what the decoder
 * may accept for two and three bytes.
 */
#include "env/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace vantrel {
namespace {

using testing::HexBytes;

// One input with the results expected in both surrogate modes; `code` is compared only in a mode
// where the expected length is not 0.
struct DecodeCase {
  std::string bytes;
  std::size_t length;  // 0: no character
  char32_t code;
  std::size_t length_with_surrogates;
};

TEST(Utf8Test, DecodesCharactersAndRefusesWhatIsNone) {
  const std::vector<DecodeCase> cases = {
      {"", 0, 0, 0},
      {"a", 1, U'a', 1},
      {std::string("\0", 1), 1, 0, 1},
      {"\x7F", 1, 0x7F, 1},
      {"\xC2\x80", 2, 0x80, 2},
      {"\xC3\xA9t", 2, 0xE9, 2},
      {"\xDF\xBF", 2, 0x7FF, 2},
      {"\xE0\xA0\x80", 3, 0x800, 3},
      {"\xEF\xBF\xBF", 3, 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 4, 0x10000, 4},
      {"\xF0\x9F\x8F\x81", 4, 0x1F3C1, 4},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF, 4},
      {"\xED\x9F\xBF", 3, 0xD7FF, 3},
      {"\xED\xA0\x80", 0, 0xD800, 3},  // surrogates
      {"\xED\xBF\xBF", 0, 0xDFFF, 3},
      {"\xEE\x80\x80", 3, 0xE000, 3},
      {"\x80", 0, 0, 0},  // stray continuation bytes
      {"\xBF", 0, 0, 0},
      {"\xC0\xAF", 0, 0, 0},  // overlong
      {"\xC1\xBF", 0, 0, 0},
      {"\xE0\x9F\xBF", 0, 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0, 0},
      {"\xF4\x90\x80\x80", 0, 0, 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0, 0},
      {"\xFF", 0, 0, 0},
      {"\xC3", 0, 0, 0},  // cut short
      {"\xE2\x82", 0, 0, 0},
      {"\xF0\x9F\x8F", 0, 0, 0},
      {"\xC3(", 0, 0, 0},  // no continuation
      {"\xE2\x82(", 0, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    for (Surrogates surrogates : {Surrogates::kRefused, Surrogates::kAllowed}) {
      const bool allowed = surrogates == Surrogates::kAllowed;
      const std::size_t expected = allowed ? c.length_with_surrogates : c.length;
      // A marker that no case decodes to, so that a refused input can be shown to leave `*code`
      // alone.
      char32_t code = 0x12345;
      const std::size_t length = DecodeUtf8(c.bytes, &code, surrogates);
      EXPECT_EQ(length, expected) << HexBytes(c.bytes) << (allowed ? "with surrogates" : "");
      EXPECT_EQ(code, expected == 0 ? char32_t{0x12345} : c.code)
          << HexBytes(c.bytes) << (allowed ? "with surrogates" : "");
    }
  }
}

TEST(Utf8Test, EveryCodePointRoundTrips) {
  // Surrogates are included, since AppendUtf8 encodes them as well.
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    std::string bytes;
    AppendUtf8(code, &bytes);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const std::size_t size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    ASSERT_EQ(bytes.size(), size) << std::hex << static_cast<unsigned long>(code);
    char32_t decoded = 0;
    ASSERT_EQ(DecodeUtf8(bytes, &decoded, Surrogates::kAllowed), size) << HexBytes(bytes);
    ASSERT_EQ(decoded, code) << HexBytes(bytes);
    // The default mode must refuse the same bytes when they hold a surrogate, and only then.
    ASSERT_EQ(DecodeUtf8(bytes, &decoded), surrogate ? 0 : size) << HexBytes(bytes);
  }
}

TEST(Utf8Test, AcceptsExactlyTheShortestFormsOfTwoAndThreeBytes) {
  // Every code point's own form of two and three bytes, as a bit per
  // string; then every string of three bytes that starts past ASCII must
  // decode to the one of those forms it starts with, or to nothing.
  std::vector<bool> forms(std::size_t{1} << 24);
  // Starts past ASCII and ends before the four-byte forms, so each key fits in the 24 bits that
  // `forms` covers.
  for (char32_t code = 0x80; code < 0x10000; ++code) {
    std::string bytes;
    AppendUtf8(code, &bytes);
    std::size_t key = 0;
    // Packs the bytes with the first one highest: C3 A9 becomes 0xC3A9. Two-byte keys stay below
    // 0x10000 and three-byte keys start at 0xE00000 or above, so the two kinds share one table
    // without clashing.
    for (char byte : bytes) key = (key << 8) | static_cast<unsigned char>(byte);
    forms[key] = true;
  }
  for (std::size_t key = 0x800000; key < forms.size(); ++key) {
    const std::string bytes = {static_cast<char>(key >> 16), static_cast<char>((key >> 8) & 0xFF),
                               static_cast<char>(key & 0xFF)};
    // The upper two bytes are looked up first, as a two-byte character may be followed by
    // anything: 0xC3A928 finds 0xC3A9 and expects length 2. No string matches both ways, because
    // the lead bytes of the two forms differ.
    const std::size_t expected = forms[key >> 8] ? 2 : forms[key] ? 3 : 0;
    char32_t code = 0;
    ASSERT_EQ(DecodeUtf8(bytes, &code, Surrogates::kAllowed), expected) << HexBytes(bytes);
  }
}

}  // namespace
}  // namespace vantrel
