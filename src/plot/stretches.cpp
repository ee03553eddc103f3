#include "plot/stretches.h"

#include <algorithm>

namespace vantrel {
namespace {

bool SameValue(const StretchValue& a, const StretchValue& b) {
  return a.has_value == b.has_value && (!a.has_value || a.value == b.value);
}

Stretch StartStretch(const StretchValue& v, std::size_t index) {
  Stretch s;
  s.first = s.last = index;
  s.has_value = v.has_value;
  s.low = s.high = v.value;
  s.mean = v.value;
  s.first_line = s.last_line = v.line;
  return s;
}

// Adds `next`, which follows `s`, to it; `weight` and `next_weight` count
// the valued waypoints of each.
void Join(const Stretch& next, std::size_t weight, std::size_t next_weight, Stretch* s) {
  if (next.has_value && s->has_value) {
    s->low = std::min(s->low, next.low);
    s->high = std::max(s->high, next.high);
    s->mean =
        (s->mean * static_cast<double>(weight) + next.mean * static_cast<double>(next_weight)) /
        static_cast<double>(weight + next_weight);
  } else if (next.has_value) {
    s->low = next.low;
    s->high = next.high;
    s->mean = next.mean;
    s->has_value = true;
  }
  if (s->first_line == 0) s->first_line = next.first_line;
  if (next.last_line != 0) s->last_line = next.last_line;
  s->last = next.last;
}

}  // namespace

std::vector<Stretch> MergeStretches(const std::vector<StretchValue>& values, std::size_t limit) {
  std::size_t runs = 0;  // of neighbours of equal value
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i == 0 || !SameValue(values[i - 1], values[i])) ++runs;
  }
  const std::size_t group = limit == 0 || runs <= limit ? 1 : (runs + limit - 1) / limit;
  std::vector<Stretch> stretches;
  stretches.reserve(group == 1 ? runs : limit);
  Stretch current;
  std::size_t runs_in_current = 0;
  std::size_t weight = 0;  // waypoints with a value in `current`
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool new_run = i == 0 || !SameValue(values[i - 1], values[i]);
    const std::size_t next_weight = static_cast<std::size_t>(values[i].has_value);
    if (new_run && runs_in_current == group) {
      stretches.push_back(current);
      runs_in_current = 0;
    }
    if (new_run && runs_in_current++ == 0) {
      current = StartStretch(values[i], i);
      weight = next_weight;
      continue;
    }
    Join(StartStretch(values[i], i), weight, next_weight, &current);
    weight += next_weight;
  }
  if (runs_in_current > 0) stretches.push_back(current);
  return stretches;
}

}  // namespace vantrel
