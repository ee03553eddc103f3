#include "aiw/value_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "value_text_cases.h"

namespace vantrel {
namespace {

TEST(ValueTextTest, PrintsFourDecimalsOfTheExactValue) {
  for (const auto& [value, expected] : testing::ValueTextCases()) {
    EXPECT_EQ(ValueText(value), expected) << "value " << std::hexfloat << value;
  }
  EXPECT_EQ(ValueText(std::numeric_limits<float>::infinity()), "inf");
}

// What the manual page says of large values: from 10^17 on, the first 17
// significant digits of the exact value, then zeros.
TEST(ValueTextTest, LargeValuesKeepSeventeenSignificantDigits) {
  // The float nearest 1.2345678901234567e20 is exactly
  // 123456789557014429696.
  EXPECT_EQ(ValueText(1.2345678901234567e20f), "123456789557014430000.0000");
  EXPECT_EQ(ValueText(1e17f), "99999998430674944.0000");
}

TEST(ValueTextTest, AppendsToWhatIsThere) {
  std::string text = "wp_galpha=(";
  AppendValueText(0.75f, &text);
  EXPECT_EQ(text, "wp_galpha=(0.7500");
}

}  // namespace
}  // namespace vantrel
