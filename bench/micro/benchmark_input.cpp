/*
 * Supplies benchmarks with a generated AIW text, a splitter for its lines, and an environment that
 * keeps reading and writing in memory. A caller splits the text from SampleAiw into views or hands
 * it to MemoryEnv with a values text. Each file opened for reading starts at the beginning, and
 * written bytes are at most counted, so every pass reads the same input. The texts are viewed, not
 * copied, and must outlive the lines, files and environment made from them.
 */
#include "benchmark_input.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace vantrel::bench {

// The fixed seed gives every run of a build the same text. For 20000 waypoints pit_start is 18000,
// leaving the last 2000 on the pit lane; below 10 waypoints the integer division gives 0 and none
// are.
std::string SampleAiw(int waypoints) {
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string text = "[HEADER]\r\nVersion=1.002\r\nName=Benchmark\r\n\r\n";
  const int pit_start = waypoints - waypoints / 10;
  char line[128];
  // snprintf returns the length the full text needs, so n is a valid count only while the line
  // fits in the buffer, as each format here does.
  auto add = [&](int n) { text.append(line, static_cast<std::size_t>(n)).append("\r\n"); };
  for (int i = 0; i < waypoints; ++i) {
    const double a = unit(rng), b = unit(rng), c = unit(rng);
    text.append("[Waypoint]\r\n");
    add(std::snprintf(line, sizeof line, "wp_pos=(%.3f,%.3f,%.3f)", a * 900, b * 12, c * 900));
    add(std::snprintf(line, sizeof line, "wp_perp=(%.4f,0,%.4f)", a, -b));
    add(std::snprintf(line, sizeof line, "wp_normal=(%.4f,1.0000,%.4f)", c * 0.01, a * 0.01));
    add(std::snprintf(line, sizeof line, "wp_vect=(%.3f,%.3f,%.3f)", b * 9, c * 0.05, a * 9));
    add(std::snprintf(line, sizeof line, "wp_width=(6.5,6.5,%.2f,%.2f)", 2 + a, 2 + b));
    text.append("wp_dwidth=(7.0,7.0,0.0,0.0)\r\n");
    add(std::snprintf(line, sizeof line, "wp_path=(%.4f,%.4f)", c, a));
    text.append("wp_lockedAlpha=(0)\r\n");
    add(std::snprintf(line, sizeof line, "wp_galpha=(%.4f)", b));
    add(std::snprintf(line, sizeof line, "wp_groove_lat=(%.6f)", c * 6 - 3));
    add(std::snprintf(line, sizeof line, "wp_test_speed=(%.3f)", 12 + a * 76));
    add(std::snprintf(line, sizeof line, "wp_score=(%d,%.2f)", i % 3, b * 1200));
    text.append(i < pit_start ? "wp_cname=(GENERAL)\r\n" : "wp_cname=(PITLANE)\r\n");
    // Waypoint 0 gets (0,1,-1,0), its first index held at 0; waypoint 18000 of 20000 gets
    // (17999,18001,-1,1), the last number marking the pit lane.
    add(std::snprintf(line, sizeof line, "wp_ptrs=(%d,%d,-1,%d)", std::max(i - 1, 0), i + 1,
                      i < pit_start ? 0 : 1));
    text.append("\r\n");
  }
  return text;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would drop nothing.
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
  }
  return lines;
}

// position_ never passes the content's size, so the subtraction cannot wrap. Ten bytes read four
// at a time give counts 4, 4, 2 and then 0, still with Ok.
Status MemoryInputFile::Read(char* buffer, std::size_t size, std::size_t* count) {
  std::size_t n = std::min(size, content_.size() - position_);
  std::copy_n(content_.data() + position_, n, buffer);
  position_ += n;
  *count = n;
  return Status::Ok();
}

Status NullOutputFile::Write(std::string_view data) {
  written_ += data.size();
  return Status::Ok();
}

namespace {

// One folder in which every new file throws its bytes away.
class NullFolder final : public Folder {
 public:
  const std::string& shown_path() const override { return shown_; }
  Status GetFacts(const std::string&, FileFacts* facts) override {
    *facts = FileFacts();
    return Status::Ok();
  }
  Status GetOwnFacts(FileFacts* facts) override {
    *facts = FileFacts();
    facts->type = FileFacts::Type::kFolder;
    return Status::Ok();
  }
  Status CheckWritable(const std::string&) override { return Status::Ok(); }
  Status CheckCanCreate() override { return Status::Ok(); }
  Status CreateTemporaryFile(const std::string& stem, std::string* name,
                             std::unique_ptr<OutputFile>* file) override {
    *name = stem + ".tmp";
    *file = std::make_unique<NullOutputFile>();
    return Status::Ok();
  }
  Status SetAttributes(const std::string&, const FileFacts&) override { return Status::Ok(); }
  Status Rename(const std::string&, const std::string&) override { return Status::Ok(); }
  Status Sync() override { return Status::Ok(); }
  void Remove(const std::string&) override {}

 private:
  const std::string shown_ = ".";
};

}  // namespace

Status MemoryEnv::GetFacts(const std::string& path, FileFacts* facts) {
  *facts = FileFacts();
  facts->type = FileFacts::Type::kRegular;
  // Distinct inodes tell the two files apart; a path other than kValuesPath counts as the AIW
  // file, as in OpenForReading.
  facts->inode = path == kValuesPath ? 1 : 2;
  return Status::Ok();
}

Status MemoryEnv::OpenForReading(const std::string& path, std::unique_ptr<InputFile>* file) {
  *file = std::make_unique<MemoryInputFile>(path == kValuesPath ? values_ : aiw_);
  return Status::Ok();
}

// Succeeds with a null file for every path, so the status alone does not tell a caller that it has
// a file.
Status MemoryEnv::OpenOwnDescriptor(const std::string&, std::unique_ptr<OutputFile>* file) {
  file->reset();
  return Status::Ok();
}

Status MemoryEnv::OpenDevice(const std::string&, std::unique_ptr<OutputFile>* file) {
  *file = std::make_unique<NullOutputFile>();
  return Status::Ok();
}

Status MemoryEnv::OpenFolderOf(const std::string& path, std::unique_ptr<Folder>* folder,
                               std::string* name) {
  *folder = std::make_unique<NullFolder>();
  *name = path;
  return Status::Ok();
}

}  // namespace vantrel::bench
