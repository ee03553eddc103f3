#include "plot/stretches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The stretches a StretchMerger makes of `values`.
std::vector<Stretch> MergeStretches(const std::vector<StretchValue>& values, std::size_t limit) {
  std::size_t runs = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i == 0 || !SameValue(values[i - 1], values[i])) ++runs;
  }
  StretchMerger merger(runs, limit);
  std::vector<Stretch> stretches;
  Stretch done;
  for (const StretchValue& value : values) {
    if (merger.Add(value, &done)) stretches.push_back(done);
  }
  if (merger.Finish(&done)) stretches.push_back(done);
  return stretches;
}

StretchValue V(float value, std::uint64_t line) { return StretchValue{true, value, line, {}}; }
StretchValue None(std::uint64_t line = 0, std::string_view text = {}) {
  return StretchValue{false, 0, line, text};
}

// "first-last:low-high:lines" for each stretch, "-" and its text for no
// value.
std::string Show(const std::vector<Stretch>& stretches) {
  std::string shown;
  for (const Stretch& s : stretches) {
    shown.append(std::to_string(s.first)).append("-").append(std::to_string(s.last));
    shown.append(":");
    if (s.has_value) {
      shown.append(std::to_string(s.low)).append("-").append(std::to_string(s.high));
    } else {
      shown.append("-").append(s.text);
    }
    shown.append(":").append(std::to_string(s.first_line)).append("-");
    shown.append(std::to_string(s.last_line)).append(" ");
  }
  return shown;
}

TEST(StretchMergerTest, JoinsNeighboursOfEqualValue) {
  const std::vector<std::pair<std::vector<StretchValue>, std::string>> cases = {
      {{}, ""},
      {{V(0.5f, 1)}, "0-0:0.500000-0.500000:1-1 "},
      {{V(0.5f, 1), V(0.5f, 2), V(0.25f, 3), V(0.5f, 4)},
       "0-1:0.500000-0.500000:1-2 2-2:0.250000-0.250000:3-3 3-3:0.500000-0.500000:4-4 "},
      {{None(), None(), V(0.5f, 3), None(4)}, "0-1:-:0-0 2-2:0.500000-0.500000:3-3 3-3:-:4-4 "},
      // Equal in value, not merely in text: 0.75 is 0.7500.
      {{V(0.75f, 1), V(0.7500f, 5)}, "0-1:0.750000-0.750000:1-5 "},
      // Without a value, neighbours join when they hold the same text.
      {{None(1, "-0.5"), None(2, "-0.5"), None(3, "abc"), None(4), None()},
       "0-1:--0.5:1-2 2-2:-abc:3-3 3-4:-:4-4 "},
  };
  for (const auto& [values, expected] : cases) {
    EXPECT_EQ(Show(MergeStretches(values, 100)), expected) << "expected " << expected;
  }
  // Joined in groups, stretches without a value keep a text they share.
  const std::vector<std::pair<std::vector<StretchValue>, std::string>> grouped = {
      {{None(1, "abc"), None(2, "-0.5")}, "0-1:-:1-2 "},
      {{None(1, "abc"), None(2), None(3, "abc")}, "0-2:-:1-3 "},
      {{None(1, "abc"), V(0.5f, 2)}, "0-1:0.500000-0.500000:1-2 "},
  };
  for (const auto& [values, expected] : grouped) {
    EXPECT_EQ(Show(MergeStretches(values, 1)), expected) << "expected " << expected;
  }
}

TEST(StretchMergerTest, GroupsNeighboursBeyondTheLimit) {
  std::vector<StretchValue> values;
  for (std::uint64_t i = 0; i < 100001; ++i) {
    values.push_back(i % 7 == 3 ? None(i + 1) : V(static_cast<float>(i % 4) / 4, i + 1));
  }
  const std::vector<Stretch> grouped = MergeStretches(values, 20000);
  ASSERT_LE(grouped.size(), 20000u);
  EXPECT_GT(grouped.size(), 10000u);
  // The groups cover every waypoint once, in order, with their line ranges.
  std::size_t next = 0;
  for (const Stretch& s : grouped) {
    ASSERT_EQ(s.first, next);
    EXPECT_EQ(s.first_line, s.first + 1);
    EXPECT_EQ(s.last_line, s.last + 1);
    next = s.last + 1;
  }
  EXPECT_EQ(next, values.size());
  // The first group, 0, 0.25, 0.5, none, 0 and 0.25, shows their range
  // and their mean.
  EXPECT_EQ(grouped[0].last, 5u);
  EXPECT_EQ(grouped[0].low, 0.0f);
  EXPECT_EQ(grouped[0].high, 0.5f);
  EXPECT_DOUBLE_EQ(grouped[0].mean, 0.2);
}

}  // namespace
}  // namespace vantrel
