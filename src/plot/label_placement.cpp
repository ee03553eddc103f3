#include "plot/label_placement.h"

#include <cmath>
#include <initializer_list>

namespace vantrel {
namespace {

constexpr double kCharWidth = 6.2;  // of an 11-pixel sans-serif font, a little generous
constexpr double kAscent = 10;
constexpr double kDescent = 3;

}  // namespace

Box LabelBox(double x, double y, const std::string& text) {
  const double half = kCharWidth * static_cast<double>(text.size()) / 2 + 2;
  return Box{x - half, y - kAscent, x + half, y + kDescent};
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelSpot>& spots, const Box& bounds) {
  // Gaps between the spot and the nearest edge of the label's box.
  static constexpr double kGaps[] = {9, 22, 36};
  std::vector<PlacedLabel> placed;
  for (const LabelSpot& spot : spots) {
    const Box centred = LabelBox(0, 0, spot.text);
    const double half_width = (centred.right - centred.left) / 2;
    const double half_height = (centred.bottom - centred.top) / 2;
    // How far the box's middle must lie along the normal to clear the spot.
    const double clear =
        std::abs(spot.normal_x) * half_width + std::abs(spot.normal_y) * half_height;
    bool done = false;
    for (double gap : kGaps) {
      for (double side : {1.0, -1.0}) {
        const double distance = side * (clear + gap);
        // The middle of the box goes there; the base line lies below it.
        const double x = spot.x + spot.normal_x * distance;
        const double y = spot.y + spot.normal_y * distance + (kAscent - kDescent) / 2;
        const Box box = LabelBox(x, y, spot.text);
        if (done || !box.Inside(bounds)) continue;
        bool free = true;
        for (const PlacedLabel& other : placed) free = free && !box.Overlaps(other.box);
        if (!free) continue;
        placed.push_back(PlacedLabel{x, y, box, spot.text});
        done = true;
      }
    }
  }
  return placed;
}

}  // namespace vantrel
