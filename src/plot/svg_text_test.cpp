#include "plot/svg_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(SvgTextTest, EscapesMarkupAndReplacesWhatXmlCannotHold) {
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
  const std::vector<std::tuple<double, int, std::string>> cases = {
      {0, 1, "0"},          {-0.0, 1, "0"},
      {12.5, 1, "12.5"},    {12.25, 1, "12.2"},
      {0.6509, 3, "0.651"}, {1000.04, 1, "1000"},
      {-3.75, 2, "-3.75"},  {0.001, 3, "0.001"},
      {0.0004, 3, "0"},     {-0.04, 1, "0"},
      {100, 1, "100"},      {1.05, 2, "1.05"},
      {0.5, 0, "0"},        {1.5, 0, "2"},
      {7, 6, "7"},          {1e21, 1, "1000000000000000000000"},
  };
  for (const auto& [value, decimals, expected] : cases) {
    std::string out;
    AppendNumber(value, decimals, &out);
    EXPECT_EQ(out, expected) << value << (comma ? " in a comma locale" : "");
  }
  std::setlocale(LC_ALL, "C");
}

TEST(SvgTextTest, PointListLeavesOutPointsOnTopOfTheLast) {
  std::string out;
  PointList points(&out);
  points.Add(1, 2);
  points.Add(1.04, 2.04);
  points.Add(3.25, 4);
  EXPECT_EQ(out, "1,2 3.2,4");
  EXPECT_EQ(points.count(), 2u);
}

}  // namespace
}  // namespace vantrel
