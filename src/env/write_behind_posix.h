#ifndef VANTREL_ENV_WRITE_BEHIND_POSIX_H_
#define VANTREL_ENV_WRITE_BEHIND_POSIX_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel {

// Hands the blocks of a file being written to a thread of its own, which
// writes them in order, so that the copying into the system's cache
// overlaps the making of the rest of the file. Without it, the write-back
// of bench/compare's large file spent about 80 ms of its 200 in write()
// (strace, 2026-12-25); see HACKING.md's table for the figures with and
// without.
//
// No thread is started while fewer than `threshold` bytes were given: those
// are written at once. A failed write is reported by the next call; the
// blocks after it are dropped.
class WriteBehind {
 public:
  // `write` writes one block, returning 0 or an errno.
  using WriteBlock = std::function<int(std::string_view)>;
  static constexpr std::size_t kDefaultThreshold = 1u << 20;
  static constexpr std::size_t kQueuedBlocks = 4;

  explicit WriteBehind(WriteBlock write, std::size_t threshold = kDefaultThreshold)
      : write_(std::move(write)), threshold_(threshold) {}
  ~WriteBehind() { Finish(); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Writes a copy of `data`, now or on the thread. Returns the errno of a
  // write that failed, or 0.
  int Write(std::string_view data);

  // Waits until every block is written and ends the thread. Returns the
  // errno of the first write that failed, or 0.
  int Finish();

 private:
  void Run();

  const WriteBlock write_;
  const std::size_t threshold_;
  std::size_t given_ = 0;  // bytes given before the thread started
  bool started_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> queue_;  // blocks to write, in order
  std::vector<std::string> spare_;  // written blocks, for reuse
  bool stop_ = false;
  int error_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_ENV_WRITE_BEHIND_POSIX_H_
