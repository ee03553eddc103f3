// Lines far longer than a read block: reading one and reading a value number
// from one must take time in proportion to the line, never more. The
// benchmark fits each to O(N) and reports how well it fits.

#include <benchmark/benchmark.h>

#include <string>

#include "aiw/value_number.h"
#include "benchmark_input.h"
#include "text/line_reader.h"

namespace vantrel::bench {
namespace {

constexpr std::int64_t kShortest = 1 << 20;
constexpr std::int64_t kLongest = 128 << 20;

// One line of `state.range(0)` bytes with no line end.
void BM_LongLineReader(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  MemoryInputFile file(text);
  for (auto _ : state) {
    file.Rewind();
    LineReader reader(file);
    std::string_view line;
    while (reader.Next(&line)) benchmark::DoNotOptimize(line.size());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LongLineReader)
    ->RangeMultiplier(8)
    ->Range(kShortest, kLongest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// "0.000...09", a value number as long as the line.
void BM_LongValueNumber(benchmark::State& state) {
  std::string text = "0.";
  text.append(static_cast<std::size_t>(state.range(0)), '0').append("9");
  for (auto _ : state) {
    float value = 0.0f;
    benchmark::DoNotOptimize(ParseValueNumber(text, &value));
    benchmark::DoNotOptimize(value);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LongValueNumber)
    ->RangeMultiplier(8)
    ->Range(kShortest, kLongest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace vantrel::bench
