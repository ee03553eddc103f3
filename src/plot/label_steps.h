#ifndef VANTREL_PLOT_LABEL_STEPS_H_
#define VANTREL_PLOT_LABEL_STEPS_H_

#include <cstddef>

namespace vantrel {

// The step between "line n" labels for `count` numbered waypoints: 1 up to
// 40 of them, else the smallest of 2, 3, 4, 5 and 1, 2, 2.5, 5 times a power
// of ten that gives at most 40 labels, which gives at least 20.
std::size_t LabelStep(std::size_t count);

// Whether the numbered waypoint `ordinal` (from 0) gets a label: every
// `step`-th one, so that the labels read 1 × step, 2 × step, ... when the
// lines are numbered from 1.
inline bool IsLabelled(std::size_t ordinal, std::size_t step) { return (ordinal + 1) % step == 0; }

}  // namespace vantrel

#endif  // VANTREL_PLOT_LABEL_STEPS_H_
