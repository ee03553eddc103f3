// The line tests as the two usages run them: every line of a waypoint goes
// through the dispatch, only a few through the full tests.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aiw/waypoint_lines.h"
#include "benchmark_input.h"
#include "text/case_fold.h"

namespace vantrel::bench {
namespace {

// Counts the bytes of the views alone; the line ends that SplitLines removed are not part of the
// throughput.
std::int64_t TotalSize(const std::vector<std::string_view>& lines) {
  std::int64_t total = 0;
  for (std::string_view line : lines) total += static_cast<std::int64_t>(line.size());
  return total;
}

const std::vector<std::string_view>& Lines() {
  // The lines are views into this string, so it must be static too and be initialized before them.
  static const std::string text = SampleAiw(20000);
  static const std::vector<std::string_view> lines = SplitLines(text);
  return lines;
}

// Every line of the file, classified as the extraction does.
void BM_ClassifyLines(benchmark::State& state) {
  std::array<std::int32_t, 4> ptrs{};
  for (auto _ : state) {
    std::size_t galpha = 0, racing = 0;
    for (std::string_view line : Lines()) {
      // The order matters for the cost: a galpha line stops here, and every other line goes on to
      // ReadPtrsLine. IsRacingLinePtrs runs only after a successful read, so it never sees numbers
      // left from an earlier line.
      if (IsGalphaLine(line)) {
        ++galpha;
      } else if (ReadPtrsLine(line, &ptrs) && IsRacingLinePtrs(ptrs)) {
        ++racing;
      }
    }
    benchmark::DoNotOptimize(galpha);
    benchmark::DoNotOptimize(racing);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TotalSize(Lines()));
}
BENCHMARK(BM_ClassifyLines);

void BM_ReadPtrsLine(benchmark::State& state) {
  std::vector<std::string_view> ptrs_lines;
  for (std::string_view line : Lines()) {
    // Shorter lines are no problem, as substr cuts at the end of the view. The exact match
    // suffices because SampleAiw always writes this prefix in lower case.
    if (line.substr(0, 8) == "wp_ptrs=") ptrs_lines.push_back(line);
  }
  std::array<std::int32_t, 4> ptrs{};
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (std::string_view line : ptrs_lines) {
      // SampleAiw writes 0 or 1 as the fourth number, so the sum over 20000 waypoints stays far
      // within 32 bits.
      if (ReadPtrsLine(line, &ptrs)) sum += ptrs[3];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TotalSize(ptrs_lines));
}
BENCHMARK(BM_ReadPtrsLine);

void BM_TakeGalphaValue(benchmark::State& state) {
  // Picked out before timing, so the loop below measures taking and folding values without the
  // search for their lines.
  std::vector<std::string_view> galpha_lines;
  for (std::string_view line : Lines()) {
    if (IsGalphaLine(line)) galpha_lines.push_back(line);
  }
  std::string held;
  for (auto _ : state) {
    for (std::string_view line : galpha_lines) {
      std::string_view value;
      if (TakeGalphaValue(line, &value)) {
        // AppendFolded adds to what is there, so clearing first leaves one value at a time in
        // held, while reusing the string avoids a new one per line.
        held.clear();
        AppendFolded(value, &held);
      }
    }
    benchmark::DoNotOptimize(held);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TotalSize(galpha_lines));
}
BENCHMARK(BM_TakeGalphaValue);

}  // namespace
}  // namespace vantrel::bench
