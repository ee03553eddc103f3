#include "aiw/position_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

struct PositionCase {
  std::string line;
  std::optional<Position> expected;
};

TEST(PositionLineTest, ReadsThreeNumbers) {
  const std::vector<PositionCase> cases = {
      {"wp_pos=(420.0,1.5,0.0)", Position{420.0, 1.5, 0.0}},
      {"WP_POS=(1,2,3)", Position{1, 2, 3}},
      {"Wp_Pos=(1,2,3)", Position{1, 2, 3}},
      // White space before each number and before each ",".
      {"wp_pos=( 1 ,\t2 , 3)", Position{1, 2, 3}},
      {"wp_pos=(1,2,3", Position{1, 2, 3}},
      {"wp_pos=(1,2,3]trailing", Position{1, 2, 3}},
      {"wp_pos=(1,2,3 ,4)", Position{1, 2, 3}},
      // Signs, fractions alone, points without a fraction.
      {"wp_pos=(-1.25,+2,-0.0)", Position{-1.25, 2, 0}},
      {"wp_pos=(.5,-.25,+.75)", Position{0.5, -0.25, 0.75}},
      {"wp_pos=(5.,6.,7.)", Position{5, 6, 7}},
      // Exponents in every letter, with and without a sign.
      {"wp_pos=(1e2,1E-2,1d+3)", Position{100, 0.01, 1000}},
      {"wp_pos=(2D1,-1.5e1,.5E1)", Position{20, -15, 5}},
      // Beyond 15 digits, or with a long exponent: the general conversion.
      {"wp_pos=(1234567890.1234567,1e-0005,12345678901234567890)",
       Position{1234567890.1234567, 1e-5, 12345678901234567890.0}},
      {"wp_pos=(0.000000000000000000000000001,1e23,-7e-23)", Position{1e-27, 1e23, -7e-23}},
      // An exponent letter without digits is not part of the third number.
      {"wp_pos=(1,2,3e)", Position{1, 2, 3}},
      // Not position lines.
      {"wp_pos=(1,2)", std::nullopt},
      {"wp_pos=(1,2,)", std::nullopt},
      {"wp_pos=(1,,3)", std::nullopt},
      {"wp_pos=(1e,2,3)", std::nullopt},
      {"wp_pos=(.,2,3)", std::nullopt},
      {"wp_pos=(+,2,3)", std::nullopt},
      {"wp_pos=(- 1,2,3)", std::nullopt},
      {"wp_pos=(1;2;3)", std::nullopt},
      // Beyond the range of a float, in any of the three.
      {"wp_pos=(3.4028234e38,-3.4028234e38,0)", Position{3.4028234e38, -3.4028234e38, 0}},
      {"wp_pos=(1e39,0,0)", std::nullopt},
      {"wp_pos=(0,-3.5e38,0)", std::nullopt},
      {"wp_pos=(0,0,1d40)", std::nullopt},
      {"wp_pos=(1,2,3e999)", std::nullopt},
      {"wp_pos = (1,2,3)", std::nullopt},
      {" wp_pos=(1,2,3)", std::nullopt},
      {"wp_pos(1,2,3)", std::nullopt},
      {"wp_position=(1,2,3)", std::nullopt},
      {"wp_pos=", std::nullopt},
      {"", std::nullopt},
  };
  for (const PositionCase& c : cases) {
    Position p{-9, -9, -9};
    const bool read = ReadPositionLine(c.line, &p);
    EXPECT_EQ(read, c.expected.has_value()) << "line '" << c.line << "'";
    if (read && c.expected) {
      EXPECT_DOUBLE_EQ(p.x, c.expected->x) << "line '" << c.line << "'";
      EXPECT_DOUBLE_EQ(p.y, c.expected->y) << "line '" << c.line << "'";
      EXPECT_DOUBLE_EQ(p.z, c.expected->z) << "line '" << c.line << "'";
    }
  }
}

}  // namespace
}  // namespace vantrel
