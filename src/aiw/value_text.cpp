/*
 * Converts a float to decimal text with integer arithmetic on its bits. The entry point handles
 * NaN, sign and infinity, then splits the rest into an integer m and a power of two e. From e = 0
 * on the value is whole and its digits are cut to 17; below that its fraction is scaled by 10000
 * and rounded in 64 bits.
 */
#include "aiw/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantrel {
namespace {

constexpr int kSignificantDigits = 17;

// m * 2^e, for e >= 0, in limbs of nine decimal digits, least significant
// first.
std::vector<std::uint32_t> ShiftedLimbs(std::uint32_t m, int e) {
  std::vector<std::uint32_t> limbs{m % 1000000000u, m / 1000000000u};
  while (e > 0) {
    // A limb is below 2^30, so a shift of 29 leaves room for the carry in 64 bits.
    int shift = e < 29 ? e : 29;
    e -= shift;
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      std::uint64_t x = (static_cast<std::uint64_t>(limb) << shift) + carry;
      limb = static_cast<std::uint32_t>(x % 1000000000u);
      carry = x / 1000000000u;
    }
    while (carry > 0) {
      limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
      carry /= 1000000000u;
    }
  }
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  return limbs;
}

// The decimal digits of m * 2^e, for e >= 0.
std::string IntegerDigits(std::uint32_t m, int e) {
  // A float's m is below 2^24, so shifted by 40 it still fits in 64 bits.
  if (e <= 40) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(m) << e);
    return std::string(text, result.ptr);
  }
  const std::vector<std::uint32_t> limbs = ShiftedLimbs(m, e);
  // Only the top limb goes unpadded: limbs {5, 1} give "1000000005".
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    std::string part = std::to_string(limbs[i]);
    digits.append(9 - part.size(), '0').append(part);
  }
  return digits;
}

// Keeps the first 17 significant digits, the 18th rounding half up, and
// turns the rest into zeros.
void KeepSignificantDigits(std::string* digits) {
  std::size_t length = digits->size();
  if (length <= static_cast<std::size_t>(kSignificantDigits)) return;
  // Read before the 18th digit is overwritten with a zero.
  bool up = (*digits)[kSignificantDigits] >= '5';
  digits->replace(kSignificantDigits, std::string::npos, length - kSignificantDigits, '0');
  for (int i = kSignificantDigits - 1; up && i >= 0; --i) {
    char& d = (*digits)[static_cast<std::size_t>(i)];
    if (d == '9') {
      d = '0';
    } else {
      ++d;
      up = false;
    }
  }
  // All 17 digits were nines and are now zeros, so the number grows by one digit.
  if (up) digits->insert(digits->begin(), '1');
}

void AppendFixed(std::uint64_t whole, std::uint32_t fraction, std::string* out) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, whole);
  out->append(text, result.ptr);
  char decimals[5] = {'.', '0', '0', '0', '0'};
  for (int i = 4; i >= 1; --i) {
    decimals[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out->append(decimals, sizeof decimals);
}

// m * 2^e for e < 0, rounded to four decimals, an exact half up.
void AppendFraction(std::uint32_t m, int e, std::string* out) {
  const int k = -e;
  // For the smallest floats k reaches 149, too far for a 64-bit shift.
  if (k > 38) {
    // Below 2^-15 = 0.0000305..., which rounds to 0.0000.
    out->append("0.0000");
    return;
  }
  const std::uint64_t exact = m;
  std::uint64_t whole = exact >> k;
  std::uint64_t fraction = exact & ((std::uint64_t{1} << k) - 1);
  // Adding half of 2^k rounds a half up: 0.15625 scales to 1562.5 and becomes 1563.
  std::uint64_t scaled = (fraction * 10000 + (std::uint64_t{1} << (k - 1))) >> k;
  // 0.99999 rounds to 10000 here, which must carry into the whole part.
  if (scaled >= 10000) {
    ++whole;
    scaled -= 10000;
  }
  AppendFixed(whole, static_cast<std::uint32_t>(scaled), out);
}

// m * 2^e for e >= 0, a whole number: its first 17 significant digits.
void AppendWhole(std::uint32_t m, int e, std::string* out) {
  std::string digits = IntegerDigits(m, e);
  KeepSignificantDigits(&digits);
  out->append(digits).append(".0000");
}

}  // namespace

void AppendValueText(float value, std::string* out) {
  if (std::isnan(value)) {
    out->append("nan");
    return;
  }
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // The sign bit, unlike value < 0, also marks -0.0, which gives "-0.0000".
  if (bits >> 31) out->push_back('-');
  if (std::isinf(value)) {
    out->append("inf");
    return;
  }
  // value = m * 2^e exactly.
  const std::uint32_t field = (bits >> 23) & 0xFF;
  std::uint32_t m = bits & 0x7FFFFF;
  int e = -149;
  // Normal floats have an implied top bit; zero and subnormals (field 0) do not. 1.0 has field
  // 127, so m = 2^23 and e = -23.
  if (field != 0) {
    m |= 0x800000;
    e = static_cast<int>(field) - 150;
  }
  if (e >= 0) {
    AppendWhole(m, e, out);
  } else {
    AppendFraction(m, e, out);
  }
}

std::string ValueText(float value) {
  std::string text;
  AppendValueText(value, &text);
  return text;
}

}  // namespace vantrel
