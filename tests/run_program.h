#ifndef VANTREL_TESTS_RUN_PROGRAM_H_
#define VANTREL_TESTS_RUN_PROGRAM_H_

// Runs the built program in a child process.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scoped_temp_dir.h"

namespace vantrel::testing {

// How the program is run by RunVantrel.
struct RunOptions {
  std::vector<std::string> args;      // the arguments after the program's name
  std::string working_dir;            // "" for the test's own
  std::string stdout_path;            // a file for standard output instead of capturing it
  bool append_stdout = false;         // open `stdout_path` to append, as ">>" does
  std::uint64_t file_size_limit = 0;  // RLIMIT_FSIZE in bytes, 0 for none (POSIX only)
  bool ignore_size_signal = true;     // SIGXFSZ ignored, as most shells leave it (POSIX only)
  std::uint64_t memory_limit = 0;     // RLIMIT_AS in bytes, 0 for none (POSIX only)
  int timeout_seconds = 0;            // killed after this long, 0 for never (POSIX only)
  // A user and group to run as, when the tests run as the superuser; 0
  // for the tests' own (POSIX only).
  unsigned user = 0;
  std::string program;  // the program to run, "" for the built one (POSIX only)
  // A file for standard error instead of capturing it, opened to append
  // or to empty as for standard output (POSIX only).
  std::string stderr_path;
  bool append_stderr = false;
  // A file opened for reading and writing as standard input (POSIX only).
  std::string stdin_path;
  // Of descriptors 0, 1 and 2, those closed, as ">&-" does (POSIX only).
  std::vector<int> closed_fds;
};

struct RunResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if one did (POSIX only)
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
  // The signals in `ignored_signals` are ignored in the program, as a
  // shell's "nohup" or a background job leaves them (POSIX only).
  StartedVantrel(const std::string& working_dir, const std::vector<std::string>& args,
                 const std::vector<int>& ignored_signals = {});
  ~StartedVantrel();  // waits for the program
  StartedVantrel(const StartedVantrel&) = delete;
  StartedVantrel& operator=(const StartedVantrel&) = delete;

  // Ends the program at once, as a crash or a power cut would (SIGKILL,
  // TerminateProcess); nothing when it has ended already.
  void Kill();

  // Sends `signal_number` to the program (POSIX only).
  void Signal(int signal_number);

  // Whether the program has not ended yet; after false, Wait() returns at once.
  bool Running();

  // Waits for the program; true when Kill() ended it before it was done.
  bool Wait();

  // After Wait(): the signal that ended the program, or 0 (POSIX only).
  int end_signal() const { return end_signal_; }

 private:
  // Records the end of the program, from its wait status (POSIX only).
  void Ended(int status);

  std::intptr_t process_;  // a pid, or a process handle
  bool waited_ = false;
  bool killed_ = false;
  int end_signal_ = 0;
};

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
  RunResult RunWith(RunOptions options) {
    if (options.working_dir.empty()) options.working_dir = dir_.File("");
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

#endif  // VANTREL_TESTS_RUN_PROGRAM_H_
