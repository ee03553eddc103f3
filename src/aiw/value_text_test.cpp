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

TEST(ValueTextTest, AppendsToWhatIsThere) {
  std::string text = "wp_galpha=(";
  AppendValueText(0.75f, &text);
  EXPECT_EQ(text, "wp_galpha=(0.7500");
}

}  // namespace
}  // namespace vantrel
