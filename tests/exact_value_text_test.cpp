#include "exact_value_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

TEST(ExactValueTextTest, ExpandsEveryDigit) {
  const ExactDecimal tenth = ExpandExactly(0.1f);
  EXPECT_EQ(tenth.whole, "0");
  EXPECT_EQ(tenth.fraction, "100000001490116119384765625");
  const ExactDecimal smallest = ExpandExactly(std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(smallest.fraction.size(), 149u);
  EXPECT_EQ(smallest.fraction.substr(0, 50), std::string(44, '0') + "140129");
  EXPECT_EQ(smallest.fraction.back(), '5');
  const ExactDecimal largest = ExpandExactly(FLT_MAX);
  EXPECT_EQ(largest.whole, "340282346638528859811704183484516925440");
  EXPECT_EQ(largest.fraction, "");
  EXPECT_EQ(ExpandExactly(12.5f).whole, "12");
  EXPECT_EQ(ExpandExactly(12.5f).fraction, "5");
}

TEST(ExactValueTextTest, RoundsTheExpansion) {
  const std::vector<std::pair<float, std::string>> cases = {
      {0.0f, "0.0000"},
      {-0.0f, "-0.0000"},
      {0.15625f, "0.1563"},  // an exact half rounds up
      {0.03125f, "0.0313"},
      {0.99995f, "0.9999"},   // 0.999949991703033447265625
      {9.99995f, "10.0000"},  // 9.999950408935546875: the carry reaches the units
      {0.00005f, "0.0000"},
      {-2.5f, "-2.5000"},
      {16777216.0f, "16777216.0000"},
      {1e17f, "99999998430674944.0000"},
      {std::ldexp(1.0f, 57), "144115188075855870.0000"},  // ...872 cut to 17 digits
      {FLT_MAX, "340282346638528860000000000000000000000.0000"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ExactValueText(value), text) << "value " << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace vantrel::testing
