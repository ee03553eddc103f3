#ifndef VANTREL_ENV_BACKGROUND_SYNC_POSIX_H_
#define VANTREL_ENV_BACKGROUND_SYNC_POSIX_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vantrel {

// Syncs a file being written on a thread of its own, each time another
// `every` bytes have been written, so that the sync that makes it durable at
// the end finds little left to do: the disk and its cache write while the
// rest of the file is being made. The final sync is still the caller's;
// this only moves work earlier. No thread is started for a file shorter
// than `every`. Without it, the write-back of bench/compare's large file took
// 326 ms instead of 262 ms when measured on 2026-12-23, then over its goal of
// 1.5 times cp and sync (184 ms).
class BackgroundSync {
 public:
  static constexpr std::uint64_t kDefaultEvery = 16u << 20;

  explicit BackgroundSync(int fd, std::uint64_t every = kDefaultEvery) : fd_(fd), every_(every) {}
  ~BackgroundSync() { Stop(); }
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Tells that `total` bytes have now been written to the file.
  void Written(std::uint64_t total);

  // Waits for the syncs asked for and ends the thread. Returns the errno of
  // the first sync that failed, or 0; the file must then not be trusted, even
  // if a later sync succeeds. Must be called before the file is closed.
  int Stop();

 private:
  void Run();

  const int fd_;
  const std::uint64_t every_;
  std::uint64_t requested_ = 0;  // bytes written at the last request
  bool started_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;  // a sync was asked for and has not begun
  bool stop_ = false;
  int error_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_ENV_BACKGROUND_SYNC_POSIX_H_
