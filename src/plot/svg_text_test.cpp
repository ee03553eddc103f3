/*
 * Checks the text helpers of the picture: XML escaping, number formatting and the thinning of
 * polyline points. Tables pair inputs with exact outputs, and generated values are also checked by
 * their form and by reading them back. The functions append, so each case starts from an empty
 * string.
 */
#include "plot/svg_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(SvgTextTest, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  // A byte that does not decode costs one U+FFFD each, a decoded character that is not allowed one
  // as a whole: the three bytes of the surrogate give three, those of U+FFFE give one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"track.aiw", "track.aiw"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
      {"</title><script>", "&lt;/title&gt;&lt;script&gt;"},
      {"Café Élan", "Café Élan"},
      {"\xF0\x9F\x8F\x81", "\xF0\x9F\x8F\x81"},                  // a four-byte character
      {"caf\xE9.aiw", "caf\xEF\xBF\xBD.aiw"},                    // Latin-1, not UTF-8
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"a\x01"
       "b\x1Fz",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBDz"},
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b"},
      {"tab\there", "tab\there"},
      {"line\r\nend",
       "line\xEF\xBF\xBD\xEF\xBF\xBD"
       "end"},
      // Characters XML does not allow anywhere, as a whole.
      {"a\xEF\xBF\xBE"
       "b\xEF\xBF\xBFz",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBDz"},
      // Their neighbours, and the characters of other planes, are allowed.
      {"\xEF\xBF\xBD\xEE\x80\x80\xED\x9F\xBF\xF0\x9F\xBF\xBF\xF4\x8F\xBF\xBF",
       "\xEF\xBF\xBD\xEE\x80\x80\xED\x9F\xBF\xF0\x9F\xBF\xBF\xF4\x8F\xBF\xBF"},
      {"\x7F\xC2\x85", "\x7F\xC2\x85"},
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    AppendEscaped(text, &out);
    EXPECT_EQ(out, expected) << "text '" << text << "'";
  }
}

TEST(SvgTextTest, WritesNumbersWithAPointWhateverTheLocale) {
  // A locale with a decimal comma, where the system has one.
  const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                     std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  // 12.25 and 0.5 are exact in binary, so they show halves going away from zero. Six decimals and
  // 1e21 are beyond the quick conversion and take the general one.
  const std::vector<std::tuple<double, int, std::string>> cases = {
      {0, 1, "0"},          {-0.0, 1, "0"},
      {12.5, 1, "12.5"},    {12.25, 1, "12.3"},
      {0.6509, 3, "0.651"}, {1000.04, 1, "1000"},
      {-3.75, 2, "-3.75"},  {0.001, 3, "0.001"},
      {0.0004, 3, "0"},     {-0.04, 1, "0"},
      {100, 1, "100"},      {1.05, 2, "1.05"},
      {0.5, 0, "1"},        {1.5, 0, "2"},
      {7, 6, "7"},          {1e21, 1, "1000000000000000000000"},
  };
  for (const auto& [value, decimals, expected] : cases) {
    std::string out;
    AppendNumber(value, decimals, &out);
    EXPECT_EQ(out, expected) << value << (comma ? " in a comma locale" : "");
  }
  // The locale belongs to the whole process, and std::stod() in a later test reads the decimal
  // point by it.
  std::setlocale(LC_ALL, "C");
}

// Whether `text` is an optional "-", digits and at most one decimal, with
// no trailing zero after the point and no "-0".
bool IsTenths(const std::string& text) {
  // For an empty string text[0] is the terminating null, so it fails below for want of digits.
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || text == "-0") return false;
  if (i == text.size()) return true;
  // Exactly one digit, not zero, after the point: "1.5" passes; "1.", "1.0" and "1.25" do not.
  return i + 2 == text.size() && text[i] == '.' && text[i + 1] >= '1' && text[i + 1] <= '9';
}

TEST(SvgTextTest, WritesTenthsThatReadBackWithinAHalfTenth) {
  // The coordinates of a picture, written by the quick conversion.
  std::uint64_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned overflow wraps, so the fixed seed gives the same values on each run.
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double scale = i % 3 == 0 ? 1e-2 : i % 3 == 1 ? 10 : 1e7;
    // The top 53 bits fill a double exactly, giving a fraction from 0 to below 1. The smallest
    // scale keeps values within 0.005 of zero, where a stray "-0" would show.
    const double value = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * scale;
    std::string text;
    AppendNumber(value, 1, &text);
    ASSERT_TRUE(IsTenths(text)) << value << " gave " << text;
    // Half a tenth is the most that rounding may move a value; the relative term allows for
    // floating-point error.
    ASSERT_LE(std::abs(std::stod(text) - value), 0.05 + 1e-9 * std::abs(value))
        << value << " gave " << text;
  }
  // -7.96 and 99.99 carry into the whole part: 99.99 becomes 1000 tenths, written "100".
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"},
      {-0.04, "0"},
      {0.25, "0.3"},
      {-0.25, "-0.3"},
      {123.45, "123.5"},
      {-7.96, "-8"},
      {1e20, "100000000000000000000"},
      {99.99, "100"},
  };
  for (const auto& [value, expected] : cases) {
    std::string text;
    AppendNumber(value, 1, &text);
    EXPECT_EQ(text, expected) << value;
  }
}

TEST(SvgTextTest, PointListLeavesOutPointsOnTopOfTheLast) {
  std::string out;
  PointList points(&out);
  points.Add(1, 2);
  // Only 0.04 from the last point on both axes, so neither written nor counted.
  points.Add(1.04, 2.04);
  points.Add(3.25, 4);
  EXPECT_EQ(out, "1,2 3.3,4");
  EXPECT_EQ(points.count(), 2u);
}

}  // namespace
}  // namespace vantrel
