#include "aiw/value_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantrel {
namespace {

struct NumberCase {
  std::string text;
  std::size_t length;
  float value;
};

TEST(ValueNumberTest, TakesTheLongestNumberPrefix) {
  const float kInf = std::numeric_limits<float>::infinity();
  const std::vector<NumberCase> cases = {
      {"0", 1, 0.0f},
      {"0.5", 3, 0.5f},
      {"12.5", 4, 12.5f},
      {"1e-3", 4, 0.001f},
      {"12,5", 2, 12.0f},
      {"1.2.3", 3, 1.2f},
      {"7 abc", 1, 7.0f},
      {"0.8 extra", 3, 0.8f},
      {"1.5e", 3, 1.5f},
      {"1.5E+", 3, 1.5f},
      {"1.5e-x", 3, 1.5f},
      {"1d-3", 4, 0.001f},
      {"1D3", 3, 1000.0f},
      {"2E+2", 4, 200.0f},
      {"2e02", 4, 200.0f},
      {"3.", 2, 3.0f},
      {"3.e1", 4, 30.0f},
      {"3.d1", 4, 30.0f},
      {"1.5e2.5", 5, 150.0f},
      {"1.5ee2", 3, 1.5f},
      {"00012.50000", 11, 12.5f},
      {"0.15625", 7, 0.15625f},
      {"0.99995", 7, 0.99995f},
      // More digits than a double holds.
      {"0.1000000000000000000000000000000000000000000000000001", 54, 0.1f},
      {"123456789012345678901234567890", 30, 1.2345679e29f},
      // The nearest double to this is 1 + 2^-24, exactly half-way between two
      // floats; ties to even then give 1, where rounding the decimal straight
      // to a float would give 1 + 2^-23.
      {"1.000000059604644775390625000000001", 35, 1.0f},
      // The largest float, and the edge past which values round to infinity.
      {"3.4028234663852886e38", 21, FLT_MAX},
      {"3.40282356e38", 13, FLT_MAX},
      {"3.40282357e38", 13, kInf},
      {"1e39", 4, kInf},
      {"1e400", 5, kInf},
      {"1e999999999999999999999", 23, kInf},
      {"0.0000000001e310", 16, kInf},
      // Subnormals, and values below half the smallest one.
      {"1.401298464324817e-45", 21, std::numeric_limits<float>::denorm_min()},
      {"1e-45", 5, std::numeric_limits<float>::denorm_min()},
      {"7.1e-46", 7, std::numeric_limits<float>::denorm_min()},
      {"7e-46", 5, 0.0f},
      {"1.1754942e-38", 13, 1.1754942e-38f},
      {"1e-400", 6, 0.0f},
      {"1d-999999999999999999999", 24, 0.0f},
      {"1000000000000e-330", 18, 0.0f},
      {"0e999999", 8, 0.0f},
      // Exponent letters "d" and "D" with and without a sign, and without
      // digits, when they are not part of the number.
      {"1D+2", 4, 100.0f},
      {"2.5d-1", 6, 0.25f},
      {"5d", 1, 5.0f},
      {"5D-", 1, 5.0f},
      {"5d+x", 1, 5.0f},
      {"5.D", 2, 5.0f},
      {"1e-0000000000000000000000000001", 31, 0.1f},
      // Both roundings, decimal to double and double to float, count: this
      // lies just below the half-way point between FLT_MAX and 2^128 but its
      // nearest double is that point, which ties to the even 2^128.
      {"3.4028235677973366e38", 21, kInf},
      {"340282356779733661637539395458142568448", 39, kInf},
      {"3.4028235677973362e38", 21, FLT_MAX},
      // Likewise half the smallest subnormal, 2^-150, ties to 0, and so does
      // a decimal just above it whose nearest double is 2^-150.
      {"7."
       "0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418"
       "1060791015625e-46",
       110, 0.0f},
      {"7.0064923216240854e-46", 22, 0.0f},
      {"7.00649232162409e-46", 20, std::numeric_limits<float>::denorm_min()},
      // Read as the nearest double, then rounded to the nearest float: the
      // nearest double is the half-way point between two floats and ties to
      // the even one below, written 0.5000, though the decimal lies above
      // the half-way point and its nearest float would be written 0.5001.
      {"0.500049978494644165039062500000000001", 38, 0x1.00068cp-1f},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ValueNumberLength(c.text), c.length) << "text '" << c.text << "'";
    float value = -1.0f;
    ASSERT_TRUE(ParseValueNumber(c.text, &value)) << "text '" << c.text << "'";
    EXPECT_EQ(value, c.value) << "text '" << c.text << "'";
  }
}

TEST(ValueNumberTest, RefusesTextThatDoesNotBeginWithADigit) {
  for (std::string text : {"", "-0.5", "+0.5", ".5", "e5", "abc", " 1", "\t1"}) {
    float value = -1.0f;
    EXPECT_EQ(ValueNumberLength(text), 0u) << "text '" << text << "'";
    EXPECT_FALSE(ParseValueNumber(text, &value)) << "text '" << text << "'";
    EXPECT_EQ(value, -1.0f) << "text '" << text << "'";
  }
}

TEST(ValueNumberTest, ReadsEveryExponentLetterAlike) {
  // Numbers of every length, with and without a point and an exponent: each
  // is read whole, and its "d", "D" and "E" spellings give the same double
  // as its "e" spelling, to the last bit.
  std::vector<std::string> texts = {"1e22",   "1e23",  "123456789e-23", "3.4028235e38",
                                    "7e-999", "0e999", "1.5e022",       "2e-0"};
  std::mt19937_64 rng(2026);
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t digits = rng() >> (rng() % 64);
    std::string text = std::to_string(digits);
    std::size_t point = rng() % (text.size() + 1);
    if (point < text.size()) text.insert(point == 0 ? 0 : point, point == 0 ? "0." : ".");
    text.append("e").append(std::to_string(static_cast<int>(rng() % 100) - 50));
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    ASSERT_EQ(ValueNumberLength(text), text.size()) << "text '" << text << "'";
    const double expected = NearestDouble(text);
    for (char letter : {'d', 'D', 'E'}) {
      std::string spelled = text;
      spelled[spelled.find('e')] = letter;
      ASSERT_EQ(ValueNumberLength(spelled), spelled.size()) << "text '" << spelled << "'";
      ASSERT_EQ(NearestDouble(spelled), expected) << "text '" << spelled << "'";
    }
  }
}

}  // namespace
}  // namespace vantrel
