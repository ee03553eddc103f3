/*
 * Merges a sequence of waypoint values into stretches while holding only the one being built. Each
 * value is compared with the one before it, and a difference starts a new run. The caller counts
 * the runs with the same SameValue() beforehand, passes the values to Add() in order and then
 * calls Finish() for the stretch still open. Texts are views, so their owner must outlive the
 * stretches.
 */
#include "plot/stretches.h"

#include <algorithm>

namespace vantrel {
namespace {

Stretch StartStretch(const StretchValue& v, std::size_t index) {
  Stretch s;
  s.first = s.last = index;
  s.has_value = v.has_value;
  s.low = s.high = v.value;
  s.mean = v.value;
  s.first_line = s.last_line = v.line;
  s.text = v.text;
  return s;
}

// Adds `next`, which follows `s`, to it; `weight` and `next_weight` count
// the valued waypoints of each.
void Join(const Stretch& next, std::size_t weight, std::size_t next_weight, Stretch* s) {
  if (next.has_value && s->has_value) {
    s->low = std::min(s->low, next.low);
    s->high = std::max(s->high, next.high);
    // Weighted by valued waypoints: a mean of 0.5 over three joined with one 0.25 gives 1.75 / 4 =
    // 0.4375.
    s->mean =
        (s->mean * static_cast<double>(weight) + next.mean * static_cast<double>(next_weight)) /
        static_cast<double>(weight + next_weight);
  } else if (next.has_value) {
    s->low = next.low;
    s->high = next.high;
    s->mean = next.mean;
    s->has_value = true;
  } else if (!s->has_value && next.text != s->text) {
    // Once cleared it stays empty, since a later "abc" differs from "" as well.
    s->text = {};
  }
  if (s->first_line == 0) s->first_line = next.first_line;
  if (next.last_line != 0) s->last_line = next.last_line;
  s->last = next.last;
}

}  // namespace

bool SameValue(const StretchValue& a, const StretchValue& b) {
  if (a.has_value != b.has_value) return false;
  return a.has_value ? a.value == b.value : a.text == b.text;
}

// Rounds up: 45 runs with a limit of 20 make groups of 64 / 20 = 3 runs, so 15 stretches. A limit
// of 0 turns grouping off.
StretchMerger::StretchMerger(std::size_t runs, std::size_t limit)
    : group_(limit == 0 || runs <= limit ? 1 : (runs + limit - 1) / limit) {}

bool StretchMerger::Add(const StretchValue& value, Stretch* done) {
  const bool new_run = index_ == 0 || !SameValue(last_, value);
  const std::size_t weight = static_cast<std::size_t>(value.has_value);
  bool completed = false;
  // A full group is closed by the next new run, not when it fills up, because equal values may
  // still follow its last one.
  if (new_run && runs_in_current_ == group_) {
    *done = current_;
    completed = true;
    runs_in_current_ = 0;
  }
  if (new_run && runs_in_current_++ == 0) {
    current_ = StartStretch(value, index_);
    weight_ = weight;
  } else {
    Join(StartStretch(value, index_), weight_, weight, &current_);
    weight_ += weight;
  }
  last_ = value;
  ++index_;
  return completed;
}

bool StretchMerger::Finish(Stretch* done) {
  if (runs_in_current_ == 0) return false;
  *done = current_;
  runs_in_current_ = 0;
  return true;
}

}  // namespace vantrel
