#ifndef VANTREL_TESTS_MEMORY_ENV_H_
#define VANTREL_TESTS_MEMORY_ENV_H_

// Files in memory, for running the line reader, the line writer and the
// usages in-process without touching the disk.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "env/env.h"

namespace vantrel::testing {

// An InputFile over a string that hands out at most `chunk` bytes a read,
// failing with a read error once `fail_after` bytes have been read.
class StringInputFile final : public InputFile {
 public:
  explicit StringInputFile(std::string content, std::size_t chunk = SIZE_MAX,
                           std::size_t fail_after = SIZE_MAX, std::string path = "string");
  Status Read(char* buffer, std::size_t size, std::size_t* count) override;

 private:
  std::string content_;
  std::size_t chunk_;
  std::size_t fail_after_;
  std::string path_;
  std::size_t position_ = 0;
};

// An OutputFile that collects what is written, failing with a write error
// once more than `limit` bytes would have been written.
class StringOutputFile final : public OutputFile {
 public:
  explicit StringOutputFile(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  Status Write(std::string_view data) override;
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

  const std::string& content() const { return content_; }
  int writes() const { return writes_; }

 private:
  std::size_t limit_;
  std::string content_;
  int writes_ = 0;
};

// An environment of files in memory: one folder, in which every path is a
// name. A replacement is written to a file of its own and renamed over the
// target; writes to files and to standard output can be made to fail after
// a number of bytes.
class MemoryEnv final : public Env {
 public:
  std::map<std::string, std::string> files;
  std::string out;                     // standard output
  std::string err;                     // standard error
  std::size_t write_limit = SIZE_MAX;  // bytes each new file takes before failing
  std::size_t stdout_limit = SIZE_MAX;
  std::size_t read_chunk = SIZE_MAX;  // most bytes a read hands out

  MemoryEnv();
  ~MemoryEnv() override;

  Status GetFacts(const std::string& path, FileFacts* facts) override;
  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status OpenOwnDescriptor(const std::string& path, std::unique_ptr<OutputFile>* file) override;
  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override;
  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override;
  OutputFile& StandardOutput() override;
  // Both go to pipes of their own.
  FileFacts StandardOutputFacts() override { return Pipe(); }
  FileFacts StandardErrorFacts() override { return Pipe(); }
  std::uint32_t UserId() override { return 0; }
  bool IsPrivileged() override { return false; }
  void WriteStandardError(std::string_view text) override { err.append(text); }

 private:
  static FileFacts Pipe() {
    FileFacts facts;
    facts.type = FileFacts::Type::kOther;
    return facts;
  }

  class Stdout;
  std::unique_ptr<OutputFile> stdout_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_MEMORY_ENV_H_
