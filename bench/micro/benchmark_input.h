#ifndef VANTREL_BENCH_MICRO_BENCHMARK_INPUT_H_
#define VANTREL_BENCH_MICRO_BENCHMARK_INPUT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"

namespace vantrel::bench {

// The text of an AIW file of `waypoints` waypoints shaped like a real
// track's: sixteen CR LF lines each, a tenth of them on a pit lane.
std::string SampleAiw(int waypoints);

// The lines of `text` without their CR LF ends.
std::vector<std::string_view> SplitLines(std::string_view text);

// An InputFile that hands out a string, from the start again after Rewind().
class MemoryInputFile final : public InputFile {
 public:
  explicit MemoryInputFile(std::string_view content) : content_(content) {}
  Status Read(char* buffer, std::size_t size, std::size_t* count) override;
  void Rewind() { position_ = 0; }

 private:
  std::string_view content_;
  std::size_t position_ = 0;
};

// An OutputFile that throws away what it is given.
class NullOutputFile final : public OutputFile {
 public:
  Status Write(std::string_view data) override;
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }
  std::size_t written() const { return written_; }

 private:
  std::size_t written_ = 0;
};

// An environment in which the AIW file and the values file read as the texts
// given, and every written file, standard output included, throws its
// bytes away.
class MemoryEnv final : public Env {
 public:
  static constexpr const char* kAiwPath = "track.aiw";
  static constexpr const char* kValuesPath = "values.txt";

  MemoryEnv(std::string_view aiw, std::string_view values) : aiw_(aiw), values_(values) {}
  Status GetFacts(const std::string& path, FileFacts* facts) override;
  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status OpenOwnDescriptor(const std::string& path, std::unique_ptr<OutputFile>* file) override;
  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override;
  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override;
  OutputFile& StandardOutput() override { return stdout_; }
  FileFacts StandardOutputFacts() override { return Pipe(); }
  FileFacts StandardErrorFacts() override { return Pipe(); }
  std::uint32_t UserId() override { return 0; }
  bool IsPrivileged() override { return false; }
  void WriteStandardError(std::string_view) override {}

 private:
  // Standard output and error go to pipes of their own.
  static FileFacts Pipe() {
    FileFacts facts;
    facts.type = FileFacts::Type::kOther;
    return facts;
  }

  std::string_view aiw_;
  std::string_view values_;
  NullOutputFile stdout_;
};

}  // namespace vantrel::bench

#endif  // VANTREL_BENCH_MICRO_BENCHMARK_INPUT_H_
