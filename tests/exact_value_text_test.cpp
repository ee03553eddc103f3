/*
 * Checks the exact-decimal helper against fixed digit strings at both ends of the float range,
 * then checks its rounding against the shared table of value and text pairs.
 */
#include "exact_value_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "value_text_cases.h"

namespace vantrel::testing {
namespace {

TEST(ExactValueTextTest, ExpandsEveryDigit) {
  const ExactDecimal tenth = ExpandExactly(0.1f);
  EXPECT_EQ(tenth.whole, "0");
  EXPECT_EQ(tenth.fraction, "100000001490116119384765625");
  const ExactDecimal smallest = ExpandExactly(std::numeric_limits<float>::denorm_min());
  // The smallest float is 2^-149, which is 5^149 / 10^149, so it needs 149 decimals and ends in 5.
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
  for (const auto& [value, text] : ValueTextCases()) {
    EXPECT_EQ(ExactValueText(value), text) << "value " << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace vantrel::testing
