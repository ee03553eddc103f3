#ifndef VANTREL_PLOT_LABEL_PLACEMENT_H_
#define VANTREL_PLOT_LABEL_PLACEMENT_H_

#include <string>
#include <vector>

namespace vantrel {

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const Box& other) const {
    return left >= other.left && right <= other.right && top >= other.top && bottom <= other.bottom;
  }
};

// A label to put beside a point of the track, away from it along the
// track's normal (a unit vector) there.
struct LabelSpot {
  double x = 0;
  double y = 0;
  double normal_x = 0;
  double normal_y = 0;
  std::string text;
};

struct PlacedLabel {
  double x = 0;  // the middle of its base line
  double y = 0;
  Box box;
  std::string text;
};

// The box of `text` written with its base line's middle at (x, y) in the
// labels' font.
Box LabelBox(double x, double y, const std::string& text);

// Places each label at the first of a few distances along its normal, on
// either side, where it lies inside `bounds` and overlaps no label placed
// before; a label with no such place is left out.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelSpot>& spots, const Box& bounds);

}  // namespace vantrel

#endif  // VANTREL_PLOT_LABEL_PLACEMENT_H_
