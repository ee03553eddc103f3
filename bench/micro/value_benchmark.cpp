// Reading the numbers of a values file and writing the value texts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "aiw/value_number.h"
#include "aiw/value_text.h"

namespace vantrel::bench {
namespace {

// Mixes three spellings in a fixed order, from a fixed seed: of every ten lines one is scaled up
// to 25, one has an exponent and eight are plain fractions. A draw of 0.5 would read 12.5000,
// 5.000e-01 or 0.5000, depending on i % 10.
std::vector<std::string> ValueLines() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::string> lines;
  char text[64];
  for (int i = 0; i < 10000; ++i) {
    const double v = unit(rng);
    int n = (i % 10 == 0)   ? std::snprintf(text, sizeof text, "%.4f", v * 25)
            : (i % 10 == 1) ? std::snprintf(text, sizeof text, "%.3e", v)
                            : std::snprintf(text, sizeof text, "%.4f", v);
    lines.emplace_back(text, static_cast<std::size_t>(n));
  }
  return lines;
}

void BM_ParseValueNumber(benchmark::State& state) {
  const std::vector<std::string> lines = ValueLines();
  std::int64_t bytes = 0;
  for (const std::string& line : lines) bytes += static_cast<std::int64_t>(line.size());
  for (auto _ : state) {
    float sum = 0.0f;
    for (const std::string& line : lines) {
      float value = 0.0f;
      if (ParseValueNumber(line, &value)) sum += value;
    }
    // The sum depends on every parsed value, so the compiler cannot discard the parsing.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ParseValueNumber);

void BM_AppendValueText(benchmark::State& state) {
  std::vector<float> values;
  for (const std::string& line : ValueLines()) {
    float value = 0.0f;
    // Parsed ahead of the timed loop, which then measures only the writing of value texts.
    ParseValueNumber(line, &value);
    values.push_back(value);
  }
  std::string out;
  for (auto _ : state) {
    // AppendValueText adds to the end, so without this the string would grow with every pass. It
    // also leaves out holding just the last pass's texts, whose size is the bytes per iteration
    // used below.
    out.clear();
    for (float value : values) AppendValueText(value, &out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_AppendValueText);

}  // namespace
}  // namespace vantrel::bench
