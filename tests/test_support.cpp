/*
 * Gives the tests temporary folders on disk, whole-file reads and writes, and files that live in
 * strings. MemoryEnv maps paths to contents: an opened input reads a copy of its entry, while an
 * opened output gathers bytes privately and puts them in the map on Commit(). Standard output has
 * no such step and grows with each write. Limits set by the test make reads and writes fail at a
 * chosen byte, so error paths can run without a full disk.
 */
#include "test_support.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vantrel::testing {

// Filled by a call at start-up, so a static initializer in another source file must not count on
// it being ready.
const std::string kTwoWaypointTrack = CrLf({
    "[Waypoint]",
    "wp_galpha=(0.2500)",
    "wp_ptrs=(1,2,-1,0)",
    "[Waypoint]",
    "wp_galpha=(0.7500)",
    "wp_ptrs=(0,1,-1,0)",
});

const std::string kExpectedUsage =
    "Vantrel  a program to help in the editing of Groove Alpha values in an .AIW file\r\n"
    "\r\nFirst Usage:- Vantrel <aiw filename> [Text File] Outputs the wp_galpha values of the "
    "racing line. If the text file is not given, output will be to the console\r\n\r\n"
    "Second Usage:- Vantrel <Text File> <aiw filename> Write the wp_galpha values present in "
    "the text file to the .aiw file\r\n\r\n"
    "Which argument has the .aiw extension determines the useage.\r\n";

// Tries names until create_directory reports that it made the folder. It returns false for one
// already there, so a folder of someone else's is never adopted and later deleted. Other errors
// throw at once.
ScopedTempDir::ScopedTempDir() {
  // Shared by all objects in the process, so their names differ even if the random numbers repeat.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        base / ("vantrel-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

ScopedTempDir::~ScopedTempDir() {
  // The error_code overload keeps a file that cannot be deleted from throwing out of the
  // destructor, which would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// An empty name gives the folder with a trailing separator, which ScratchFolderTest uses as the
// working directory.
std::string ScopedTempDir::File(std::string_view name) const {
  std::filesystem::path file = path_ / std::filesystem::u8path(name);
  std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::string> ScopedTempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  // Directory iteration has no fixed order; tests compare this list as a whole.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  // An empty file sets failbit on content here, which is harmless: str() still returns "".
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

StringInputFile::StringInputFile(std::string content, std::size_t chunk, std::size_t fail_after)
    : content_(std::move(content)), chunk_(chunk), fail_after_(fail_after) {}

// With 10 bytes, chunk 2 and fail_after 3, the reads give 2 bytes, 1 byte and then the error.
// Used-up content gives Ok with a count of 0, the end of the file, unless fail_after_ has been
// reached.
Status StringInputFile::Read(char* buffer, std::size_t size, std::size_t* count) {
  if (position_ >= fail_after_) {
    *count = 0;
    return Status::IoFailed("cannot read: 'string': injected failure");
  }
  // Neither difference can wrap: position_ never passes the content's end, and the check above
  // keeps it below fail_after_.
  std::size_t n = std::min({size, chunk_, content_.size() - position_, fail_after_ - position_});
  std::copy_n(content_.data() + position_, n, buffer);
  position_ += n;
  *count = n;
  return Status::Ok();
}

Status StringOutputFile::Write(std::string_view data) {
  // Refused writes are counted too.
  ++writes_;
  // Subtracting avoids the overflow that adding to a limit of SIZE_MAX could cause. A refused
  // write stores nothing, not even the part that would fit.
  if (data.size() > limit_ - content_.size()) {
    return Status::IoFailed("cannot write: 'string': No space left on device");
  }
  content_.append(data);
  return Status::Ok();
}

namespace {

// Dropping the object without Commit() leaves the map untouched. The map is borrowed and must
// outlive the file.
class MemoryFile final : public OutputFile {
 public:
  MemoryFile(std::map<std::string, std::string>* files, std::string path, std::size_t limit)
      : files_(files), path_(std::move(path)), limit_(limit) {}
  Status Write(std::string_view data) override {
    if (data.size() > limit_ - content_.size()) {
      return Status::IoFailed("cannot write: 'memory': No space left on device");
    }
    content_.append(data);
    return Status::Ok();
  }
  Status Commit() override {
    (*files_)[path_] = content_;
    return Status::Ok();
  }

 private:
  std::map<std::string, std::string>* files_;
  std::string path_;
  std::size_t limit_;
  std::string content_;
};

}  // namespace

class MemoryEnv::Stdout final : public OutputFile {
 public:
  explicit Stdout(MemoryEnv* env) : env_(env) {}
  Status Write(std::string_view data) override {
    // Both figures are read from the env at each call; the subtraction relies on out being no
    // longer than stdout_limit.
    if (data.size() > env_->stdout_limit - env_->out.size()) {
      return Status::IoFailed("cannot write: 'standard output': No space left on device");
    }
    env_->out.append(data);
    return Status::Ok();
  }
  Status Commit() override { return Status::Ok(); }

 private:
  MemoryEnv* env_;
};

Status MemoryEnv::OpenForReading(const std::string& path, FileRole role,
                                 std::unique_ptr<InputFile>* file) {
  auto it = files.find(path);
  if (it == files.end()) {
    return Status::OpenFailed(FileMessage("cannot open " + std::string(RoleName(role)), path,
                                          "No such file or directory"));
  }
  *file = std::make_unique<StringInputFile>(it->second, read_chunk);
  return Status::Ok();
}

// Without must_exist a new path opens too, but its entry appears only on Commit(). The write limit
// is taken now, so changing it later does not affect this file.
Status MemoryEnv::OpenForReplacing(const std::string& path, FileRole role, bool must_exist,
                                   std::unique_ptr<OutputFile>* file) {
  if (must_exist && files.count(path) == 0) {
    return Status::OpenFailed(
        FileMessage("cannot open " + std::string(RoleName(role)) + " for writing", path,
                    "No such file or directory"));
  }
  *file = std::make_unique<MemoryFile>(&files, path, write_limit);
  return Status::Ok();
}

Status MemoryEnv::CheckReplaceable(const std::string& path, FileRole role) {
  if (files.count(path) == 0) {
    return Status::OpenFailed(
        FileMessage("cannot open " + std::string(RoleName(role)) + " for writing", path,
                    "No such file or directory"));
  }
  return Status::Ok();
}

// Compares spellings, not locations: "a.aiw" and "./a.aiw" differ, and a path with no entry is not
// even the same as itself.
Status MemoryEnv::IsSameFile(const std::string& a, const std::string& b, bool* same) {
  *same = a == b && files.count(a) > 0;
  return Status::Ok();
}

// Made on first use and then reused. It points back to this env, which must stay where it is.
OutputFile& MemoryEnv::StandardOutput() {
  if (!stdout_) stdout_ = std::make_unique<Stdout>(this);
  return *stdout_;
}

}  // namespace vantrel::testing
