/*
 * Puts a recording layer between the file layer and a target Env. Opening a file, device or folder
 * wraps the real object in a class that holds a pointer back to the FaultInjectionEnv, and a
 * folder wraps the temporary files it creates in turn. The wrapped operations call Record first,
 * which counts and logs the call and returns Ok or the planned failure; after a failure the real
 * operation is skipped, except for closing and removing. Counts are kept per operation, across the
 * files of one env, and the env must outlive the objects it hands out.
 */
#include "fault_injection_env.h"

#include <utility>

namespace vantrel::testing {
namespace {

using Code = Status::Code;

constexpr char kInjected[] = "injected failure";

// The last part of a path, by either separator.
std::string LastPart(const std::string& path) {
  // Both separators count on either platform: "real/track.aiw" gives "track.aiw", and a path that
  // ends in a separator gives an empty string.
  std::string::size_type end = path.find_last_of("/\\");
  return end == std::string::npos ? path : path.substr(end + 1);
}

// Picks the status code an injected failure carries. The switch has no default label, so a
// compiler that warns about unhandled enumerators points here when a FileOp is added. A removal
// takes the final return, but FaultyFolder::Remove discards that status.
Code FailureCode(FileOp op) {
  switch (op) {
    case FileOp::kOpenForReading:
    case FileOp::kOpenDevice:
    case FileOp::kCheckWritable:
      return Code::kOpenFailed;
    case FileOp::kOpenFolder:
    case FileOp::kCreateTemporary:
      return Code::kCreateFailed;
    case FileOp::kRead:
      return Code::kReadFailed;
    case FileOp::kWrite:
      return Code::kWriteFailed;
    case FileOp::kSync:
    case FileOp::kSyncFolder:
      return Code::kSyncFailed;
    case FileOp::kClose:
      return Code::kCloseFailed;
    case FileOp::kSetAttributes:
      return Code::kSetAttributesFailed;
    case FileOp::kRename:
      return Code::kFileInUse;
    case FileOp::kRemove:
      break;
  }
  return Code::kWriteFailed;
}

// Owns the real file but not the env. Each Read call counts as one operation, whatever its size,
// so the nth read depends on the caller's buffer size.
class FaultyInputFile final : public InputFile {
 public:
  FaultyInputFile(FaultInjectionEnv* env, std::unique_ptr<InputFile> file, std::string path)
      : env_(env), file_(std::move(file)), path_(std::move(path)) {}
  Status Read(char* buffer, std::size_t size, std::size_t* count) override {
    Status status = env_->Record(FileOp::kRead, path_);
    // The count is cleared so that the caller does not take an old value for bytes read.
    if (!status.ok()) {
      *count = 0;
      return status;
    }
    return file_->Read(buffer, size, count);
  }

 private:
  FaultInjectionEnv* env_;
  std::unique_ptr<InputFile> file_;
  std::string path_;
};

// An injected write failure passes none of the data on, so a partly done write is not imitated.
// Later calls still reach the real file unless they have a plan of their own.
class FaultyOutputFile final : public OutputFile {
 public:
  FaultyOutputFile(FaultInjectionEnv* env, std::unique_ptr<OutputFile> file, std::string path)
      : env_(env), file_(std::move(file)), path_(std::move(path)) {}
  Status Write(std::string_view data) override {
    Status status = env_->Record(FileOp::kWrite, path_);
    return status.ok() ? file_->Write(data) : status;
  }
  Status Sync() override {
    Status status = env_->Record(FileOp::kSync, path_);
    return status.ok() ? file_->Sync() : status;
  }
  Status Close() override {
    Status status = env_->Record(FileOp::kClose, path_);
    // A close that fails still closes, as close(2) does.
    Status closed = file_->Close();
    // When both fail, the injected status is the one returned.
    return status.ok() ? closed : status;
  }
  bool IsInteractive() const override { return file_->IsInteractive(); }

 private:
  FaultInjectionEnv* env_;
  std::unique_ptr<OutputFile> file_;
  std::string path_;
};

// Wraps a folder so that changes made by name are recorded. Fact queries and CheckCanCreate go
// straight through, without a log entry or a count.
class FaultyFolder final : public Folder {
 public:
  FaultyFolder(FaultInjectionEnv* env, std::unique_ptr<Folder> folder)
      : env_(env), folder_(std::move(folder)) {}
  const std::string& shown_path() const override { return folder_->shown_path(); }
  Status GetFacts(const std::string& name, FileFacts* facts) override {
    return folder_->GetFacts(name, facts);
  }
  Status GetOwnFacts(FileFacts* facts) override { return folder_->GetOwnFacts(facts); }
  Status CheckWritable(const std::string& name) override {
    Status status = env_->Record(FileOp::kCheckWritable, name);
    return status.ok() ? folder_->CheckWritable(name) : status;
  }
  Status CheckCanCreate() override { return folder_->CheckCanCreate(); }
  Status CreateTemporaryFile(const std::string& stem, std::string* name,
                             std::unique_ptr<OutputFile>* file) override {
    // The stem is recorded because the temporary file has no name until the real folder makes one.
    Status status = env_->Record(FileOp::kCreateTemporary, stem);
    if (!status.ok()) return status;
    std::unique_ptr<OutputFile> real;
    status = folder_->CreateTemporaryFile(stem, name, &real);
    // Wrapping with the generated name puts the later writes, sync and close in the log under that
    // name. On failure the caller's file pointer stays as it was.
    if (status.ok()) *file = std::make_unique<FaultyOutputFile>(env_, std::move(real), *name);
    return status;
  }
  Status SetAttributes(const std::string& name, const FileFacts& like) override {
    Status status = env_->Record(FileOp::kSetAttributes, name);
    return status.ok() ? folder_->SetAttributes(name, like) : status;
  }
  Status Rename(const std::string& from, const std::string& to) override {
    // The log shows the destination, not the temporary name, so a test can look for "Rename
    // track.aiw" without knowing what name was generated.
    Status status = env_->Record(FileOp::kRename, to);
    return status.ok() ? folder_->Rename(from, to) : status;
  }
  Status Sync() override {
    Status status = env_->Record(FileOp::kSyncFolder, folder_->shown_path());
    return status.ok() ? folder_->Sync() : status;
  }
  void Remove(const std::string& name) override {
    // Remove has no way to report an error, so a planned failure only leaves its trace in the
    // count and log, and the file is removed all the same.
    static_cast<void>(env_->Record(FileOp::kRemove, name));
    folder_->Remove(name);
  }

 private:
  FaultInjectionEnv* env_;
  std::unique_ptr<Folder> folder_;
};

}  // namespace

std::string_view FileOpName(FileOp op) {
  // Indexed by the enumerator's value, so the order must match FileOp: kRename is 10 and finds
  // "Rename". A new operation needs its name at the same position.
  static constexpr std::string_view kNames[] = {
      "OpenForReading",  "Read",       "OpenDevice", "OpenFolder", "CheckWritable",
      "CreateTemporary", "Write",      "Sync",       "Close",      "SetAttributes",
      "Rename",          "SyncFolder", "Remove"};
  return kNames[static_cast<int>(op)];
}

// Each operation has one plan, and a new one replaces the old. The count starts with the env and
// not with this call: after two reads, a plan for read 1 never takes effect.
void FaultInjectionEnv::Fail(FileOp op, int nth, int times) { plans_[op] = Plan{nth, times}; }

// Looks the operation up without operator[], which would insert an entry and cannot be used in a
// const method.
int FaultInjectionEnv::count(FileOp op) const {
  auto it = counts_.find(op);
  return it == counts_.end() ? 0 : it->second;
}

Status FaultInjectionEnv::Record(FileOp op, const std::string& path) {
  // Counting before the check makes the first call number 1. A call that is about to fail is
  // counted and logged too.
  const int n = ++counts_[op];
  log_.push_back(std::string(FileOpName(op)) + " " + LastPart(path));
  auto it = plans_.find(op);
  // The failing calls run from first up to, but not including, first + times. With Fail(op, 2, 3),
  // calls 2, 3 and 4 fail and call 5 succeeds.
  if (it == plans_.end() || n < it->second.first || n >= it->second.first + it->second.times) {
    return Status::Ok();
  }
  return Status::System(FailureCode(op), path, kInjected);
}

Status FaultInjectionEnv::OpenForReading(const std::string& path,
                                         std::unique_ptr<InputFile>* file) {
  Status status = Record(FileOp::kOpenForReading, path);
  if (!status.ok()) return status;
  std::unique_ptr<InputFile> real;
  // The qualified call goes on to the target; an unqualified one would call this override again
  // without end.
  status = EnvWrapper::OpenForReading(path, &real);
  if (status.ok()) *file = std::make_unique<FaultyInputFile>(this, std::move(real), path);
  return status;
}

// Writes to the device go through the same wrapper as those to temporary files, so a kWrite plan
// counts both together.
Status FaultInjectionEnv::OpenDevice(const std::string& path, std::unique_ptr<OutputFile>* file) {
  Status status = Record(FileOp::kOpenDevice, path);
  if (!status.ok()) return status;
  std::unique_ptr<OutputFile> real;
  status = EnvWrapper::OpenDevice(path, &real);
  if (status.ok()) *file = std::make_unique<FaultyOutputFile>(this, std::move(real), path);
  return status;
}

Status FaultInjectionEnv::OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                                       std::string* name) {
  Status status = Record(FileOp::kOpenFolder, path);
  if (!status.ok()) return status;
  std::unique_ptr<Folder> real;
  // The name comes from the target unchanged; after an injected failure it is not set.
  status = EnvWrapper::OpenFolderOf(path, &real, name);
  if (status.ok()) *folder = std::make_unique<FaultyFolder>(this, std::move(real));
  return status;
}

}  // namespace vantrel::testing
