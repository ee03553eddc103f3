#include "plot/label_steps.h"

#include <initializer_list>

namespace vantrel {

std::size_t LabelStep(std::size_t count) {
  constexpr std::size_t kMostLabels = 40;
  for (std::size_t step :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{5}}) {
    if (count <= kMostLabels * step) return step;
  }
  for (std::size_t power = 1;; power *= 10) {
    for (std::size_t step : {10 * power, 20 * power, 25 * power, 50 * power}) {
      if (count <= kMostLabels * step) return step;
    }
  }
}

}  // namespace vantrel
