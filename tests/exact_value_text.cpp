#include "exact_value_text.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace vantrel::testing {
namespace {

// Multiplies the decimal integer `digits` (most significant digit first) by
// `factor`, which must be below 2^32.
void MultiplyDigits(std::string* digits, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto it = digits->rbegin(); it != digits->rend(); ++it) {
    std::uint64_t product = static_cast<std::uint64_t>(*it - '0') * factor + carry;
    *it = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  std::string head;
  for (; carry > 0; carry /= 10) head.insert(head.begin(), static_cast<char>('0' + carry % 10));
  digits->insert(0, head);
}

// Multiplies `digits` by base^count.
void MultiplyByPower(std::string* digits, std::uint64_t base, int count) {
  // base^12 stays below 2^32 for the bases used, 2 and 5.
  std::uint64_t chunk = 1;
  for (int i = 0; i < 12; ++i) chunk *= base;
  for (; count >= 12; count -= 12) MultiplyDigits(digits, chunk);
  std::uint64_t rest = 1;
  for (int i = 0; i < count; ++i) rest *= base;
  MultiplyDigits(digits, rest);
}

// Adds one to the decimal integer `digits`.
void Increment(std::string* digits) {
  for (auto it = digits->rbegin(); it != digits->rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits->insert(digits->begin(), '1');
}

}  // namespace

ExactDecimal ExpandExactly(float value) {
  if (!std::isfinite(value)) throw std::invalid_argument("no decimal expansion of a non-finite");
  // |value| = mantissa * 2^exponent with an integer mantissa below 2^24.
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  exponent -= 24;

  std::string digits = std::to_string(mantissa);
  ExactDecimal exact;
  if (exponent >= 0) {
    MultiplyByPower(&digits, 2, exponent);
    exact.whole = digits;
    return exact;
  }
  // mantissa / 2^k = mantissa * 5^k / 10^k.
  const int k = -exponent;
  MultiplyByPower(&digits, 5, k);
  const auto places = static_cast<std::size_t>(k);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  exact.whole = digits.substr(0, digits.size() - places);
  exact.fraction = digits.substr(digits.size() - places);
  // The mantissa may carry trailing zero bits, which give trailing zeros.
  while (!exact.fraction.empty() && exact.fraction.back() == '0') exact.fraction.pop_back();
  return exact;
}

std::string ExactValueText(float value) {
  const ExactDecimal exact = ExpandExactly(value);
  std::string text = std::signbit(value) ? "-" : "";
  if (exact.whole.size() >= 18) {
    std::string kept = exact.whole.substr(0, 17);
    if (exact.whole[17] >= '5') Increment(&kept);
    // A carry out of the 17 digits adds one, which is one of the zeros.
    kept.resize(exact.whole.size() + (kept.size() - 17), '0');
    return text + kept + ".0000";
  }
  std::string fraction = exact.fraction;
  if (fraction.size() < 5) fraction.resize(5, '0');
  std::string kept = exact.whole + fraction.substr(0, 4);
  if (fraction[4] >= '5') Increment(&kept);
  return text + kept.substr(0, kept.size() - 4) + "." + kept.substr(kept.size() - 4);
}

}  // namespace vantrel::testing
