#ifndef VANTREL_TESTS_TEST_SUPPORT_H_
#define VANTREL_TESTS_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "env/env.h"

namespace vantrel::testing {

// A fresh folder that is removed with everything in it when the object goes.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder, as a UTF-8 string.
  std::string File(std::string_view name) const;
  // The names of everything in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view content);

// Joins lines, each followed by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

// An InputFile over a string that hands out at most `chunk` bytes a read,
// failing with a read error once `fail_after` bytes have been read.
class StringInputFile final : public InputFile {
 public:
  explicit StringInputFile(std::string content, std::size_t chunk = SIZE_MAX,
                           std::size_t fail_after = SIZE_MAX);
  Status Read(char* buffer, std::size_t size, std::size_t* count) override;

 private:
  std::string content_;
  std::size_t chunk_;
  std::size_t fail_after_;
  std::size_t position_ = 0;
};

// An OutputFile that collects what is written, failing with a write error
// once more than `limit` bytes would have been written.
class StringOutputFile final : public OutputFile {
 public:
  explicit StringOutputFile(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  Status Write(std::string_view data) override;
  Status Commit() override { return Status::Ok(); }

  const std::string& content() const { return content_; }
  int writes() const { return writes_; }

 private:
  std::size_t limit_;
  std::string content_;
  int writes_ = 0;
};

// An environment of files in memory, for running the usages in-process.
// Replacements take effect on Commit(); writes to files and to standard
// output can be made to fail after a number of bytes.
class MemoryEnv final : public Env {
 public:
  std::map<std::string, std::string> files;
  std::string out;                     // standard output
  std::string err;                     // standard error
  std::size_t write_limit = SIZE_MAX;  // bytes each opened file takes before failing
  std::size_t stdout_limit = SIZE_MAX;
  std::size_t read_chunk = SIZE_MAX;  // most bytes a read hands out

  Status OpenForReading(const std::string& path, FileRole role,
                        std::unique_ptr<InputFile>* file) override;
  Status OpenForReplacing(const std::string& path, FileRole role, bool must_exist,
                          std::unique_ptr<OutputFile>* file) override;
  Status CheckReplaceable(const std::string& path, FileRole role) override;
  Status IsSameFile(const std::string& a, const std::string& b, bool* same) override;
  OutputFile& StandardOutput() override;
  void WriteStandardError(std::string_view text) override { err.append(text); }

 private:
  class Stdout;
  std::unique_ptr<OutputFile> stdout_;
};

// How the program is run by RunVantrel.
struct RunOptions {
  std::vector<std::string> args;      // the arguments after the program's name
  std::string working_dir;            // "" for the test's own
  std::string stdout_path;            // a file for standard output instead of capturing it
  std::uint64_t file_size_limit = 0;  // RLIMIT_FSIZE in bytes, 0 for none (POSIX only)
};

struct RunResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;       // standard output, unless redirected
  std::string err;
};

// Runs the built vantrel program and waits for it.
RunResult RunVantrel(const RunOptions& options);
RunResult RunVantrel(std::vector<std::string> args);

// The path of the built program.
std::string VantrelBinary();

// The built program, started without waiting for it, its output thrown
// away: for tests that stop it part-way.
class StartedVantrel {
 public:
  StartedVantrel(const std::string& working_dir, const std::vector<std::string>& args);
  ~StartedVantrel();  // waits for the program
  StartedVantrel(const StartedVantrel&) = delete;
  StartedVantrel& operator=(const StartedVantrel&) = delete;

  // Ends the program at once, as a crash or a power cut would (SIGKILL,
  // TerminateProcess); nothing when it has ended already.
  void Kill();

  // Waits for the program; true when Kill() ended it before it was done.
  bool Wait();

 private:
  std::intptr_t process_;  // a pid, or a process handle
  bool waited_ = false;
  bool killed_ = false;
};

// Two racing-line waypoints with a galpha line each (0.25 and 0.75), CR LF.
extern const std::string kTwoWaypointTrack;

// The usage text as it must reach standard output, byte for byte.
extern const std::string kExpectedUsage;

// A scratch folder to run the built program in.
class ScratchFolderTest : public ::testing::Test {
 protected:
  RunResult Run(std::vector<std::string> args, std::uint64_t file_size_limit = 0,
                std::string stdout_path = "") {
    RunOptions options;
    options.args = std::move(args);
    options.working_dir = dir_.File("");
    options.file_size_limit = file_size_limit;
    options.stdout_path = std::move(stdout_path);
    return RunVantrel(options);
  }
  std::string Path(const std::string& name) const { return dir_.File(name); }
  void Write(const std::string& name, const std::string& content) {
    WriteFile(Path(name), content);
  }
  std::string Read(const std::string& name) const { return ReadFile(Path(name)); }
  std::vector<std::string> Names() const { return dir_.Names(); }

  ScopedTempDir dir_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_TEST_SUPPORT_H_
