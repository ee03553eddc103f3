#ifndef VANTREL_TESTS_FAULT_INJECTION_ENV_H_
#define VANTREL_TESTS_FAULT_INJECTION_ENV_H_

// A wrapper over an Env, by default the real one, that logs every operation
// of the file layer in order and fails the ones it is told to, so a test can
// see what a usage did and what it leaves behind when any one step fails.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"

namespace vantrel::testing {

// Passes every call to another Env.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}

  Status GetFacts(const std::string& path, FileFacts* facts) override {
    return target_.GetFacts(path, facts);
  }
  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override {
    return target_.OpenForReading(path, file);
  }
  Status OpenOwnDescriptor(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    return target_.OpenOwnDescriptor(path, file);
  }
  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    return target_.OpenDevice(path, file);
  }
  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override {
    return target_.OpenFolderOf(path, folder, name);
  }
  OutputFile& StandardOutput() override { return target_.StandardOutput(); }
  FileFacts StandardOutputFacts() override { return target_.StandardOutputFacts(); }
  FileFacts StandardErrorFacts() override { return target_.StandardErrorFacts(); }
  std::uint32_t UserId() override { return target_.UserId(); }
  bool IsPrivileged() override { return target_.IsPrivileged(); }
  void WriteStandardError(std::string_view text) override { target_.WriteStandardError(text); }
  void SleepFor(std::chrono::milliseconds duration) override { target_.SleepFor(duration); }

 protected:
  Env& target() { return target_; }

 private:
  Env& target_;
};

// The operations a FaultInjectionEnv counts, logs and can fail.
enum class FileOp {
  kOpenForReading,
  kRead,
  kOpenDevice,
  kOpenFolder,
  kCheckWritable,
  kCreateTemporary,
  kWrite,
  kSync,
  kClose,
  kSetAttributes,
  kRename,
  kSyncFolder,
  kRemove,
};

// The name of an operation in the log: "Read", "Rename" and so on.
std::string_view FileOpName(FileOp op);

class FaultInjectionEnv final : public EnvWrapper {
 public:
  explicit FaultInjectionEnv(Env& target = Env::Default()) : EnvWrapper(target) {}

  // Makes calls `nth` to `nth + times - 1` (counted from 1) of `op` fail:
  // a rename as if another program held the file for a moment, any other
  // operation with the error it reports on failure.
  void Fail(FileOp op, int nth = 1, int times = 1);

  // Every operation so far, in order: "<op> <path>", the path being the
  // last part of the one the file layer was given (a temporary file's name
  // included). Standard output and GetFacts are not logged.
  const std::vector<std::string>& log() const { return log_; }

  // How many calls of `op` there have been.
  int count(FileOp op) const;

  // Every wait asked for so far, in order. None is waited: a test of a
  // retry sees its waits without taking their time.
  const std::vector<std::chrono::milliseconds>& waits() const { return waits_; }
  void SleepFor(std::chrono::milliseconds duration) override { waits_.push_back(duration); }

  Status OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) override;
  Status OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                      std::string* name) override;

  // Counts and logs `op` on `path`, and returns the failure planned for it.
  Status Record(FileOp op, const std::string& path);

 private:
  struct Plan {
    int first = 0;
    int times = 0;
  };
  std::map<FileOp, Plan> plans_;
  std::map<FileOp, int> counts_;
  std::vector<std::string> log_;
  std::vector<std::chrono::milliseconds> waits_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_FAULT_INJECTION_ENV_H_
