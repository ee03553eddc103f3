// Both usages end to end over files in memory: what is left of a run once
// the system's reads and writes are taken away.

#include <benchmark/benchmark.h>

#include <string>

#include "benchmark_input.h"
#include "usages/extract_galpha.h"
#include "usages/write_galpha.h"

namespace vantrel::bench {
namespace {

const std::string& Aiw() {
  static const std::string text = SampleAiw(20000);
  return text;
}

// The values of every waypoint of Aiw(), one per line.
const std::string& Values() {
  static const std::string text = [] {
    std::string values;
    for (int i = 0; i < 20000; ++i) values.append(std::to_string(i % 97 / 97.0)).append("\r\n");
    return values;
  }();
  return text;
}

void BM_ExtractGalphaValues(benchmark::State& state) {
  MemoryEnv env(Aiw(), Values());
  const std::string values_path = MemoryEnv::kValuesPath;
  for (auto _ : state) {
    Outcome status = ExtractGalphaValues(env, MemoryEnv::kAiwPath, &values_path);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Aiw().size()));
}
BENCHMARK(BM_ExtractGalphaValues);

void BM_WriteGalphaValues(benchmark::State& state) {
  MemoryEnv env(Aiw(), Values());
  for (auto _ : state) {
    Outcome status = WriteGalphaValues(env, MemoryEnv::kValuesPath, MemoryEnv::kAiwPath);
    if (!status.ok()) state.SkipWithError(status.message().c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Aiw().size()));
}
BENCHMARK(BM_WriteGalphaValues);

}  // namespace
}  // namespace vantrel::bench
