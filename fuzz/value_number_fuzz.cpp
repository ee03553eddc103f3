// Fuzzes the value number and the value text with arbitrary bytes.
//
// The law: ValueNumberLength is the length of the longest prefix that reads
// digits, optionally "." and digits, optionally "e", "E", "d" or "D" with an
// optional sign and at least one digit; ParseValueNumber succeeds exactly
// when that length is not 0 and gives the float nearest to the double that
// the C library's strtod (neutral locale) reads from that prefix, infinity
// included. The value text of that float, and of the float whose bits are
// the first four input bytes, equals the exact reference worked out on the
// float's full decimal expansion (halves rounded up below 10^17, 17
// significant digits from 10^17 on).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "aiw/value_number.h"
#include "aiw/value_text.h"
#include "env/shown_text.h"
#include "exact_value_text.h"
#include "fuzz_target.h"
#include "usage_laws.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "law broken: %s\ninput: %s\n", what, vantrel::ShownText(text).c_str());
  std::abort();
}

void CheckText(float value, std::string_view text) {
  if (!std::isfinite(value)) return;
  if (vantrel::ValueText(value) != vantrel::testing::ExactValueText(value)) {
    std::fprintf(stderr, "value %a: '%s', exactly '%s'\n", static_cast<double>(value),
                 vantrel::ValueText(value).c_str(),
                 vantrel::testing::ExactValueText(value).c_str());
    Fail("value text", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (size >= 4) {
    float bits_value;
    std::memcpy(&bits_value, data, sizeof bits_value);
    CheckText(bits_value, text);
  }

  const std::string number = vantrel::testing::NumberPrefix(text);
  const std::size_t length = number.size();
  if (vantrel::ValueNumberLength(text) != length) Fail("length", text);
  float value = -1.0f;
  const bool parsed = vantrel::ParseValueNumber(text, &value);
  if (parsed != (length > 0)) Fail("parsed", text);
  if (!parsed) return 0;

  const auto expected = static_cast<float>(std::strtod(number.c_str(), nullptr));
  if (std::memcmp(&value, &expected, sizeof value) != 0) {
    std::fprintf(stderr, "got %a, expected %a\n", static_cast<double>(value),
                 static_cast<double>(expected));
    Fail("value", text);
  }
  CheckText(value, text);
  return 0;
}
