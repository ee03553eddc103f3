/*
 * Checks the recognition and parsing of galpha and ptrs lines against tables of input lines,
 * quoting the line when a row fails. In the two parsing tables an empty optional stands for a line
 * that must be rejected. The last test checks the racing-line rule directly on integer arrays.
 */
#include "aiw/waypoint_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The key must be complete and stand at the very start, but what follows it is free: "wp_galphax"
// counts, a key after leading spaces does not.
TEST(WaypointLinesTest, RecognisesGalphaLines) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"wp_galpha=(0.5)", true},    {"WP_GALPHA=(0.5)", true},   {"Wp_GAlpha", true},
      {"wp_galphax", true},         {"wp_galpha", true},         {"wp_galph", false},
      {"  wp_galpha=(0.5)", false}, {"xwp_galpha=(0.5)", false}, {"", false},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(IsGalphaLine(line), expected) << "line '" << line << "'";
  }
}

// The search for ")" starts after the first "(", so "((0.25))" gives "(0.25", while a line with no
// "(" is searched from its start.
TEST(WaypointLinesTest, TakesTheValueBetweenTheParentheses) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"wp_galpha=(0.25)", "0.25"},          {"wp_galpha=( 0.25 )", " 0.25 "},
      {"WP_GALPHA=(1.5E-2)", "1.5E-2"},  // folded by the caller
      {"wp_galpha=(0.25)(0.5)", "0.25"},     {"wp_galpha=((0.25))", "(0.25"},
      {"wp_galpha=0.25)", "wp_galpha=0.25"},  // no "(": the whole line
      {"wp_galpha=()", std::nullopt},        {"wp_galpha=()0.5)", std::nullopt},
      {"wp_galpha=(0.25", std::nullopt},     {"wp_galpha=(", std::nullopt},
      {"wp_galpha", std::nullopt},           {")wp_galpha", std::nullopt},
  };
  for (const auto& [line, expected] : cases) {
    std::string_view value = "held";
    bool taken = TakeGalphaValue(line, &value);
    EXPECT_EQ(taken, expected.has_value()) << "line '" << line << "'";
    // An empty optional must not be dereferenced, so the texts are compared only when both sides
    // have one.
    if (taken && expected) {
      EXPECT_EQ(value, *expected) << "line '" << line << "'";
    }
  }
}

// Numbers too large for 32 bits wrap: 4294967295 becomes -1 and -2147483649 becomes 2147483647.
// The closing ")" is not required, as reading ends with the fourth integer.
TEST(WaypointLinesTest, ReadsPtrsLinesLikeScanf) {
  using P = std::array<std::int32_t, 4>;
  const std::vector<std::pair<std::string, std::optional<P>>> cases = {
      {"wp_ptrs=(1,2,3,0)", P{1, 2, 3, 0}},
      {"WP_PTRS=(3,5,-1,0)", P{3, 5, -1, 0}},
      {"wp_ptrs=(1,2,3,0", P{1, 2, 3, 0}},
      {"wp_ptrs=(1,2,3,0]xyz", P{1, 2, 3, 0}},
      {"wp_ptrs=( 1, -2, +3, 0)", P{1, -2, 3, 0}},
      {"wp_ptrs=(\t1,\v2,\f3,\r0)", P{1, 2, 3, 0}},
      {"wp_ptrs=(1,2,3,-0)", P{1, 2, 3, 0}},
      {"wp_ptrs=(1,2,3,+0)", P{1, 2, 3, 0}},
      {"wp_ptrs=(1,2,3,00)", P{1, 2, 3, 0}},
      {"wp_ptrs=(1,2,3,4294967296)", P{1, 2, 3, 0}},  // 2^32 wraps to 0
      {"wp_ptrs=(1,2,3,8589934592)", P{1, 2, 3, 0}},  // and so does 2^33
      {"wp_ptrs=(2147483648,4294967295,-2147483649,4294967297)",
       P{-2147483647 - 1, -1, 2147483647, 1}},
      {"wp_ptrs=(1,2,3,12a)", P{1, 2, 3, 12}},
      {"wp_ptrs=(1,2,3)", std::nullopt},
      {"wp_ptrs=(1 ,2,3,0)", std::nullopt},  // no white space before a literal
      {"wp_ptrs = (1,2,3,0)", std::nullopt},
      {" wp_ptrs=(1,2,3,0)", std::nullopt},
      {"wp_ptrs=(1,2,3,- 0)", std::nullopt},
      {"wp_ptrs=(1,2,3,+-0)", std::nullopt},
      {"wp_ptrs=(1,2,3,)", std::nullopt},
      {"wp_ptrs=(1,2,3,", std::nullopt},
      {"wp_ptrs=(", std::nullopt},
      {"wp_ptrs=(a,2,3,0)", std::nullopt},
      {"wp_ptrs", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, expected] : cases) {
    // No expected row contains a 9, so an element left unwritten by a successful read shows up as
    // a mismatch.
    P values{9, 9, 9, 9};
    bool read = ReadPtrsLine(line, &values);
    EXPECT_EQ(read, expected.has_value()) << "line '" << line << "'";
    if (read && expected) {
      EXPECT_EQ(values, *expected) << "line '" << line << "'";
    }
  }
}

TEST(WaypointLinesTest, RacingLineIsAFourthIntegerOfZero) {
  EXPECT_TRUE(IsRacingLinePtrs({3, 5, -1, 0}));
  EXPECT_FALSE(IsRacingLinePtrs({3, 5, -1, 1}));
  // Zeros in the other three places do not count, and -1 is not zero.
  EXPECT_FALSE(IsRacingLinePtrs({0, 0, 0, -1}));
}

}  // namespace
}  // namespace vantrel
