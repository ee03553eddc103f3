// Reading and writing lines, the two loops every byte of an AIW file passes
// through.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmark_input.h"
#include "text/line_reader.h"
#include "text/line_writer.h"

namespace vantrel::bench {
namespace {

// Built on the first call and kept until the program ends, so views into it stay valid across
// benchmarks.
const std::string& Aiw() {
  static const std::string text = SampleAiw(20000);
  return text;
}

void BM_LineReaderNext(benchmark::State& state) {
  MemoryInputFile file(Aiw());
  for (auto _ : state) {
    file.Rewind();
    LineReader reader(file);
    std::string_view line;
    // Sums the line lengths only to keep the reads from being optimized away; the throughput below
    // uses the full text size, line ends included.
    std::size_t bytes = 0;
    while (reader.Next(&line)) bytes += line.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Aiw().size()));
}
BENCHMARK(BM_LineReaderNext);

void BM_LineWriterWriteLine(benchmark::State& state) {
  // Split before the timed loop, so only the writing is measured.
  const std::vector<std::string_view> lines = SplitLines(Aiw());
  for (auto _ : state) {
    NullOutputFile file;
    LineWriter writer(file);
    for (std::string_view line : lines) writer.WriteLine(line);
    // Flushing inside the loop makes each pass pay for its complete output before the writer is
    // destroyed.
    benchmark::DoNotOptimize(writer.Flush());
    benchmark::DoNotOptimize(file.written());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Aiw().size()));
}
BENCHMARK(BM_LineWriterWriteLine);

}  // namespace
}  // namespace vantrel::bench
