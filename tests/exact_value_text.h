#ifndef VANTREL_TESTS_EXACT_VALUE_TEXT_H_
#define VANTREL_TESTS_EXACT_VALUE_TEXT_H_

#include <string>

namespace vantrel::testing {

// The exact decimal expansion of a finite float's magnitude: every digit
// before the point (at least one) and every digit after it (none for an
// integer), computed with big-integer arithmetic.
struct ExactDecimal {
  std::string whole;
  std::string fraction;
};

ExactDecimal ExpandExactly(float value);

// The value text of a finite float, worked out on its exact decimal
// expansion and independent of the tool's formatter: below 10^17 the
// expansion is cut after four decimals and rounded up when the fifth is 5 or
// more (so an exact half rounds up); from 10^17 on the first 17 significant
// digits are kept, the 18th rounding them up when it is 5 or more, the other
// digits before the point become "0" and the decimals are "0000". A
// negative value, sign bit set, starts with "-".
std::string ExactValueText(float value);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_EXACT_VALUE_TEXT_H_
