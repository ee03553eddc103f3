#include "plot/label_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

std::size_t Labels(std::size_t count, std::size_t step) {
  std::size_t labels = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (IsLabelled(i, step)) ++labels;
  }
  return labels;
}

TEST(LabelStepTest, GivesTwentyToFortyLabelsAtRoundSteps) {
  for (std::size_t count = 1; count <= 250000; count += count < 2000 ? 1 : 97) {
    const std::size_t step = LabelStep(count);
    const std::size_t labels = count / step;
    EXPECT_LE(labels, 40u) << "count " << count;
    EXPECT_GE(labels, std::min<std::size_t>(count, 20)) << "count " << count;
  }
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {
      {1, 1},     {34, 1},     {40, 1},     {41, 2},         {80, 2},
      {81, 3},    {200, 5},    {201, 10},   {415, 20},       {1000, 25},
      {1001, 50}, {5000, 200}, {9999, 250}, {270000, 10000}, {300000, 10000},
  };
  for (const auto& [count, step] : cases) {
    EXPECT_EQ(LabelStep(count), step) << "count " << count;
  }
}

TEST(LabelStepTest, LabelsEveryStepthLineFromTheStep) {
  EXPECT_EQ(Labels(34, 1), 34u);
  // Lines 20, 40, ... 400 of 415.
  std::vector<std::size_t> lines;
  for (std::size_t i = 0; i < 415; ++i) {
    if (IsLabelled(i, 20)) lines.push_back(i + 1);
  }
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), 20u);
  EXPECT_EQ(lines.back(), 400u);
}

}  // namespace
}  // namespace vantrel
