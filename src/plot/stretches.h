#ifndef VANTREL_PLOT_STRETCHES_H_
#define VANTREL_PLOT_STRETCHES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

// The value a drawn waypoint of the racing line shows. Its stretch runs
// from it to the next drawn waypoint.
struct StretchValue {
  bool has_value = false;
  float value = 0;
  std::uint64_t line = 0;  // its "line n", 0 for none
  // Without a value, the value text it holds that reads as no value
  // number, or "".
  std::string_view text;
};

// Neighbouring stretches drawn as one element: drawn waypoints `first` to
// `last` (indices into the StretchValue list).
struct Stretch {
  std::size_t first = 0;
  std::size_t last = 0;
  bool has_value = false;  // some waypoint of it has a value
  float low = 0;           // the range of those values
  float high = 0;
  double mean = 0;               // their mean, which the groove shows
  std::uint64_t first_line = 0;  // the range of its line numbers, 0 for none
  std::uint64_t last_line = 0;
  // Without a value, the text its waypoints share ("" when none or when
  // they differ).
  std::string_view text;
};

// Whether two neighbours are drawn as one: equal values, or both none with
// the same text.
bool SameValue(const StretchValue& a, const StretchValue& b);

// Joins the stretches of neighbours of equal value, taking the values one
// by one: given the number of runs of equal neighbours the values make,
// it joins runs further in groups when there are more than `limit`, as few
// to a group as keep the count within `limit`. Holds no list.
class StretchMerger {
 public:
  StretchMerger(std::size_t runs, std::size_t limit);

  // Takes the next value; sets `*done` and returns true when that completes
  // the stretch before it.
  bool Add(const StretchValue& value, Stretch* done);

  // After the last value: sets `*done` to the last stretch, if any.
  bool Finish(Stretch* done);

 private:
  std::size_t group_;
  std::size_t index_ = 0;
  std::size_t runs_in_current_ = 0;
  std::size_t weight_ = 0;  // waypoints with a value in `current_`
  StretchValue last_;
  Stretch current_;
};

}  // namespace vantrel

#endif  // VANTREL_PLOT_STRETCHES_H_
