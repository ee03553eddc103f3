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

std::vector<Stretch> JoinEqual(const std::vector<StretchValue>& values) {
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!stretches.empty() && SameValue(values[i - 1], values[i])) {
      Join(StartStretch(values[i], i), 1, 1, &stretches.back());
      continue;
    }
    stretches.push_back(StartStretch(values[i], i));
  }
  return stretches;
}

std::size_t ValuedCount(const std::vector<StretchValue>& values, const Stretch& s) {
  std::size_t count = 0;
  for (std::size_t i = s.first; i <= s.last; ++i)
    if (values[i].has_value) ++count;
  return count;
}

}  // namespace

std::vector<Stretch> MergeStretches(const std::vector<StretchValue>& values, std::size_t limit) {
  std::vector<Stretch> equal = JoinEqual(values);
  if (equal.size() <= limit || limit == 0) return equal;
  const std::size_t group = (equal.size() + limit - 1) / limit;
  std::vector<Stretch> grouped;
  for (std::size_t i = 0; i < equal.size(); i += group) {
    Stretch s = equal[i];
    std::size_t weight = ValuedCount(values, s);
    for (std::size_t j = i + 1; j < std::min(equal.size(), i + group); ++j) {
      const std::size_t next_weight = ValuedCount(values, equal[j]);
      Join(equal[j], weight, next_weight, &s);
      weight += next_weight;
    }
    grouped.push_back(s);
  }
  return grouped;
}

}  // namespace vantrel
