/*
 * Keeps files as strings in a map, so that code written against Env runs without a disk. A
 * replacement starts at OpenFolderOf, whose folder creates a temporary file; the bytes written
 * gather in that file object, reach the map at Close and take the target's place at Rename.
 * Folders, temporary files and standard output hold raw pointers to the MemoryEnv or its map, so
 * the environment must outlive them. Byte limits make writes fail as a full disk would.
 */
#include "memory_env.h"

#include <algorithm>
#include <functional>

namespace vantrel::testing {
namespace {

using Code = Status::Code;

constexpr char kNoSpace[] = "No space left on device";

class MemoryFile final : public OutputFile {
 public:
  MemoryFile(std::map<std::string, std::string>* files, std::string name, std::size_t limit)
      : files_(files), name_(std::move(name)), limit_(limit) {}
  Status Write(std::string_view data) override {
    // The room left is worked out by subtraction, so a limit of SIZE_MAX cannot overflow a sum.
    // With a limit of 10 and 8 bytes held, 3 more bytes are refused and none of them is kept.
    if (data.size() > limit_ - content_.size()) {
      return Status::System(Code::kWriteFailed, name_, kNoSpace);
    }
    content_.append(data);
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  // Only here does the content reach the map; until then the entry stays as CreateTemporaryFile
  // left it, empty.
  Status Close() override {
    (*files_)[name_] = content_;
    return Status::Ok();
  }

 private:
  std::map<std::string, std::string>* files_;
  std::string name_;
  std::size_t limit_;
  std::string content_;
};

class MemoryFolder final : public Folder {
 public:
  MemoryFolder(MemoryEnv* env) : env_(env) {}
  const std::string& shown_path() const override { return shown_; }
  Status GetFacts(const std::string& name, FileFacts* facts) override {
    return env_->GetFacts(name, facts);
  }
  Status GetOwnFacts(FileFacts* facts) override {
    *facts = FileFacts();
    facts->type = FileFacts::Type::kFolder;
    return Status::Ok();
  }
  Status CheckWritable(const std::string&) override { return Status::Ok(); }
  Status CheckCanCreate() override { return Status::Ok(); }
  // The name depends on the stem alone, so a test can predict it. The write limit is copied into
  // the file here; changing it later does not affect a file already created.
  Status CreateTemporaryFile(const std::string& stem, std::string* name,
                             std::unique_ptr<OutputFile>* file) override {
    *name = stem + ".vantrel-tmp-memory";
    env_->files[*name] = "";
    *file = std::make_unique<MemoryFile>(&env_->files, *name, env_->write_limit);
    return Status::Ok();
  }
  Status SetAttributes(const std::string&, const FileFacts&) override { return Status::Ok(); }
  Status Rename(const std::string& from, const std::string& to) override {
    env_->files[to] = env_->files[from];
    env_->files.erase(from);
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  void Remove(const std::string& name) override { env_->files.erase(name); }

 private:
  MemoryEnv* env_;
  const std::string shown_ = ".";
};

}  // namespace

StringInputFile::StringInputFile(std::string content, std::size_t chunk, std::size_t fail_after,
                                 std::string path)
    : content_(std::move(content)),
      chunk_(chunk),
      fail_after_(fail_after),
      path_(std::move(path)) {}

Status StringInputFile::Read(char* buffer, std::size_t size, std::size_t* count) {
  // Checked first, so that the subtraction from fail_after_ below cannot wrap, and so that a
  // failure point at the very end of the content gives an error instead of an end of file.
  if (position_ >= fail_after_) {
    *count = 0;
    return Status::System(Code::kReadFailed, path_, "Input/output error");
  }
  // With 10 bytes of content, a chunk of 7, a larger buffer and no failure set, successive reads
  // give 7, 3 and then 0 bytes; 0 with an Ok status is the end of the file.
  std::size_t n = std::min({size, chunk_, content_.size() - position_, fail_after_ - position_});
  std::copy_n(content_.data() + position_, n, buffer);
  position_ += n;
  *count = n;
  return Status::Ok();
}

Status StringOutputFile::Write(std::string_view data) {
  // Refused writes are counted too.
  ++writes_;
  if (data.size() > limit_ - content_.size()) {
    return Status::System(Code::kWriteFailed, "string", kNoSpace);
  }
  content_.append(data);
  return Status::Ok();
}

class MemoryEnv::Stdout final : public OutputFile {
 public:
  explicit Stdout(MemoryEnv* env) : env_(env) {}
  Status Write(std::string_view data) override {
    // Unlike a MemoryFile, this reads its limit from the environment at each write.
    if (data.size() > env_->stdout_limit - env_->out.size()) {
      return Status::System(Code::kWriteFailed, "", kNoSpace);
    }
    env_->out.append(data);
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }

 private:
  MemoryEnv* env_;
};

MemoryEnv::MemoryEnv() = default;
MemoryEnv::~MemoryEnv() = default;

// A missing path is no error: the status is Ok and the facts keep their defaults.
Status MemoryEnv::GetFacts(const std::string& path, FileFacts* facts) {
  *facts = FileFacts();
  if (files.count(path) == 0) return Status::Ok();
  facts->type = FileFacts::Type::kRegular;
  facts->device = 1;
  // Derived from the path, so asking twice about one path gives the same device and inode, as for
  // one file on a disk.
  facts->inode = std::hash<std::string>()(path);
  return Status::Ok();
}

// The reader gets its own copy of the content, so replacing or removing the file does not disturb
// a read under way.
Status MemoryEnv::OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) {
  auto it = files.find(path);
  if (it == files.end()) {
    return Status::System(Code::kOpenFailed, path, "No such file or directory");
  }
  *file = std::make_unique<StringInputFile>(it->second, read_chunk, SIZE_MAX, path);
  return Status::Ok();
}

Status MemoryEnv::OpenOwnDescriptor(const std::string&, std::unique_ptr<OutputFile>* file) {
  file->reset();
  return Status::Ok();
}

Status MemoryEnv::OpenDevice(const std::string& path, std::unique_ptr<OutputFile>*) {
  return Status::System(Code::kOpenFailed, path, "No such device");
}

Status MemoryEnv::OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                               std::string* name) {
  *folder = std::make_unique<MemoryFolder>(this);
  *name = path;
  return Status::Ok();
}

// Made on first use and then kept, so each call returns the same object.
OutputFile& MemoryEnv::StandardOutput() {
  if (!stdout_) stdout_ = std::make_unique<Stdout>(this);
  return *stdout_;
}

}  // namespace vantrel::testing
