#ifndef VANTREL_TESTS_VALUE_TEXT_CASES_H_
#define VANTREL_TESTS_VALUE_TEXT_CASES_H_

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

// Floats and their four-decimal texts: the one table that both the tool's
// value text and the exact reference it is checked against must meet.
inline std::vector<std::pair<float, std::string>> ValueTextCases() {
  return {
      {0.0f, "0.0000"},
      {0.5f, "0.5000"},
      {0.25f, "0.2500"},
      {0.001f, "0.0010"},
      {12.5f, "12.5000"},
      {1.0f, "1.0000"},
      // Exact halves round up, not to even.
      {0.15625f, "0.1563"},
      {0.03125f, "0.0313"},
      {0.09375f, "0.0938"},
      {1.03125f, "1.0313"},
      {0.46875f, "0.4688"},
      {1023.96875f, "1023.9688"},
      // The floats nearest to these decimals lie below or above the half.
      {0.99995f, "0.9999"},  // 0.999949991703033447265625
      {0.00005f, "0.0000"},
      {9.99995f, "10.0000"},  // 9.999950408935546875: the carry reaches the units
      {0.00015f, "0.0002"},   // 0.000150000007...
      {0.00025f, "0.0003"},   // 0.000250000011...
      {0.99996f, "1.0000"},
      {std::ldexp(1.0f, -15), "0.0000"},
      {std::ldexp(1.0f, -14), "0.0001"},
      {std::numeric_limits<float>::denorm_min(), "0.0000"},
      {FLT_MIN, "0.0000"},
      {16777216.0f, "16777216.0000"},
      {8388607.5f, "8388607.5000"},
      {std::ldexp(1.0f, 56), "72057594037927936.0000"},
      // From 10^17 on, 17 significant digits and zeros after them.
      {1e17f, "99999998430674944.0000"},                  // the nearest float lies below 10^17
      {std::ldexp(1.0f, 57), "144115188075855870.0000"},  // ...872 cut to 17 digits
      {std::ldexp(1.0f, 60), "1152921504606847000.0000"},
      {1e18f, "999999984306749440.0000"},
      {FLT_MAX, "340282346638528860000000000000000000000.0000"},
      // Not written by the tool, but formatted soundly.
      {-0.5f, "-0.5000"},
      {-2.5f, "-2.5000"},
      {-0.15625f, "-0.1563"},
      {-0.0f, "-0.0000"},
  };
}

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_VALUE_TEXT_CASES_H_
