#include "plot/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Spots along a circle, their normals pointing out of it.
std::vector<LabelSpot> Circle(std::size_t count, double radius) {
  std::vector<LabelSpot> spots;
  for (std::size_t i = 0; i < count; ++i) {
    const double angle = 2 * 3.14159265358979 * static_cast<double>(i) / static_cast<double>(count);
    LabelSpot spot;
    spot.x = 500 + radius * std::cos(angle);
    spot.y = 400 + radius * std::sin(angle);
    spot.normal_x = std::cos(angle);
    spot.normal_y = std::sin(angle);
    spot.text = "line " + std::to_string(10 * (i + 1));
    spots.push_back(spot);
  }
  return spots;
}

TEST(PlaceLabelsTest, PlacesLabelsThatDoNotOverlapInsideTheBounds) {
  const Box bounds{0, 0, 1000, 800};
  for (const auto& [count, radius] :
       std::vector<std::pair<std::size_t, double>>{{20, 300}, {40, 300}, {40, 60}, {40, 5}}) {
    const std::vector<PlacedLabel> placed = PlaceLabels(Circle(count, radius), bounds);
    ASSERT_FALSE(placed.empty());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(placed[i].box.Inside(bounds)) << placed[i].text;
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(placed[i].box.Overlaps(placed[j].box))
            << placed[i].text << " on " << placed[j].text << " (" << count << " on radius "
            << radius << ")";
      }
    }
    if (radius == 300) {
      EXPECT_EQ(placed.size(), count) << "room for all of them";
    }
  }
}

TEST(PlaceLabelsTest, KeepsALabelOffItsPoint) {
  LabelSpot spot;
  spot.x = 100;
  spot.y = 100;
  spot.normal_x = 1;  // a track running up the page
  spot.text = "line 1000";
  const std::vector<PlacedLabel> placed = PlaceLabels({spot}, Box{0, 0, 400, 400});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_GT(placed[0].box.left, 100 + 4);
  // Leaves it out where it fits nowhere.
  EXPECT_TRUE(PlaceLabels({spot}, Box{90, 90, 110, 110}).empty());
}

}  // namespace
}  // namespace vantrel
