// Checks the value text of millions of floats against the exact reference,
// which expands each float to all its decimal digits. Slow: kept out of the
// sanitizer run.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "aiw/value_text.h"
#include "exact_value_text.h"

namespace vantrel {
namespace {

using testing::ExactValueText;

constexpr unsigned kThreads = 2;

// Runs `check(i)` for every i in [0, count) on kThreads threads and returns
// the number of failures; each thread reports its first few.
std::uint64_t CountFailures(std::uint64_t count,
                            const std::function<bool(std::uint64_t, std::string*)>& check) {
  std::vector<std::uint64_t> failures(kThreads, 0);
  std::vector<std::vector<std::string>> reports(kThreads);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::string report;
      for (std::uint64_t i = t; i < count; i += kThreads) {
        if (check(i, &report)) continue;
        if (++failures[t] <= 5) reports[t].push_back(report);
      }
    });
  }
  std::uint64_t total = 0;
  for (unsigned t = 0; t < kThreads; ++t) {
    threads[t].join();
    total += failures[t];
    for (const std::string& report : reports[t]) ADD_FAILURE() << report;
  }
  return total;
}

std::string Describe(float value, const std::string& got, const std::string& exact) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%a", static_cast<double>(value));
  return std::string("value ") + hex + ": '" + got + "', exactly '" + exact + "'";
}

bool MatchesReference(float value, std::string* report) {
  std::string got = ValueText(value);
  std::string exact = ExactValueText(value);
  if (got == exact) return true;
  *report = Describe(value, got, exact);
  return false;
}

TEST(ExhaustiveValueTextTest, EveryHalfWayCaseBelow2To19AndItsNeighbours) {
  // A value x rounds half-way when x * 10^4 = n + 1/2, that is
  // x = (2n + 1) / (2^5 * 5^4); a float is a dyadic fraction, so 5^4 must
  // divide 2n + 1 and x is an odd multiple of 1/32. Below 2^19 these are
  // j / 32 for every odd j below 2^24, all of them exact floats.
  constexpr std::uint64_t kOdd = std::uint64_t{1} << 23;
  const std::uint64_t failures = CountFailures(kOdd, [](std::uint64_t i, std::string* report) {
    const float half = std::ldexp(static_cast<float>(2 * i + 1), -5);
    return MatchesReference(half, report) && MatchesReference(std::nextafter(half, 0.0f), report) &&
           MatchesReference(std::nextafter(half, INFINITY), report);
  });
  EXPECT_EQ(failures, 0u) << "of " << 3 * kOdd << " values";
  // The half-way cases do round up.
  EXPECT_EQ(ValueText(std::ldexp(1.0f, -5)), "0.0313");
  EXPECT_EQ(ValueText(524287.96875f), "524287.9688");
}

// SplitMix64: a well-mixed 64-bit function of its argument, so that each
// sample can be drawn on its own.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

TEST(ExhaustiveValueTextTest, ARandomSampleAcrossEveryExponent) {
  // 40,000 floats with random sign and mantissa for each of the 255 finite
  // exponent fields, plus both ends of each mantissa range: 10.2 million.
  constexpr std::uint64_t kPerExponent = 40000;
  constexpr std::uint64_t kExponents = 255;
  constexpr std::uint64_t kSeed = 20261223;
  const std::uint64_t failures =
      CountFailures(kPerExponent * kExponents, [](std::uint64_t i, std::string* report) {
        const auto field = static_cast<std::uint32_t>(i / kPerExponent);
        const std::uint64_t n = i % kPerExponent;
        std::uint32_t mantissa = 0;
        std::uint32_t sign = 0;
        if (n == 1) {
          mantissa = 0x7FFFFF;
        } else if (n > 1) {
          const auto bits = static_cast<std::uint32_t>(Mix(kSeed + i) >> 32);
          mantissa = bits & 0x7FFFFF;
          sign = bits >> 31;
        }
        const float value = std::bit_cast<float>(sign << 31 | field << 23 | mantissa);
        return MatchesReference(value, report);
      });
  EXPECT_EQ(failures, 0u) << "of " << kPerExponent * kExponents << " values, seed " << kSeed;
}

constexpr std::uint32_t kOne = 0x3F800000;  // the bits of 1.0f

// The four-decimal text of n / 10^4, for n up to 10^4.
std::string FourDecimals(std::uint32_t n) {
  std::string decimals = std::to_string(n % 10000);
  return std::to_string(n / 10000) + "." + std::string(4 - decimals.size(), '0') + decimals;
}

TEST(ExhaustiveValueTextTest, EveryFloatFromZeroToOne) {
  // Rounding to four decimals never decreases as the value grows, so the
  // floats of [0, 1) fall into 10,001 runs that share one text each. The
  // reference finds where each run starts by bisection over the float bits
  // (which order positive floats by value); then every float of each run is
  // checked against that run's text.
  auto exact = [](std::uint32_t bits) { return ExactValueText(std::bit_cast<float>(bits)); };
  std::vector<std::uint32_t> starts{0};
  for (std::uint32_t n = 1; n <= 10000; ++n) {
    // The first bits whose exact text is at least n / 10^4; texts of one
    // length order as their values.
    const std::string text = FourDecimals(n);
    std::uint32_t low = starts.back();
    std::uint32_t high = kOne;
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      if (exact(middle) >= text)
        high = middle;
      else
        low = middle + 1;
    }
    ASSERT_EQ(exact(low), text) << "no float rounds to " << text;
    starts.push_back(low);
  }
  starts.push_back(kOne);

  // The floats are dealt out in slices of equal size, since the run of
  // "0.0000" alone holds most of them.
  constexpr std::uint32_t kSlice = 1 << 20;
  const std::uint64_t failures = CountFailures(
      (kOne + kSlice - 1) / kSlice, [&starts](std::uint64_t slice, std::string* report) {
        const auto first = static_cast<std::uint32_t>(slice * kSlice);
        const std::uint32_t last = std::min(first + kSlice, kOne);
        // The run that holds `first`.
        auto run = static_cast<std::uint32_t>(
            std::upper_bound(starts.begin(), starts.end(), first) - starts.begin() - 1);
        std::string text = FourDecimals(run);
        std::string got;
        for (std::uint32_t bits = first; bits < last; ++bits) {
          while (bits == starts[run + 1]) text = FourDecimals(++run);
          got.clear();
          AppendValueText(std::bit_cast<float>(bits), &got);
          if (got != text) {
            *report = Describe(std::bit_cast<float>(bits), got, text);
            return false;
          }
        }
        return true;
      });
  EXPECT_EQ(failures, 0u) << "slices of " << kSlice << " floats with a wrong text";
}

}  // namespace
}  // namespace vantrel
