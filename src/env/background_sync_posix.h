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

  // How the data of the file are synced: fdatasync(2) where there is one,
  // else fsync(2); 0 or -1 with errno set, as they return.
  using SyncFunction = int (*)(int fd);
  static int SyncData(int fd);

  explicit BackgroundSync(int fd, std::uint64_t every = kDefaultEvery,
                          SyncFunction sync_data = SyncData)
      : fd_(fd), every_(every), sync_data_(sync_data) {}
  ~BackgroundSync() { Stop(); }
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  // Tells that `total` bytes have now been written to the file.
  void Written(std::uint64_t total);

  // Waits for the syncs asked for and ends the thread. Returns the errno of
  // the first sync that failed, or 0; the file must then not be trusted, even
  // if a later sync succeeds. Must be called before the file is closed.
  int Stop();

  // Stops, then syncs the whole file (fsync(2)), for the sync that makes it
  // durable: the errno of the first sync that failed, in the background or
  // now, or 0. A failed background sync fails this one even when the final
  // sync succeeds, since the error it reported may not be reported again.
  int Finish();

 private:
  void Run();

  const int fd_;
  const std::uint64_t every_;
  const SyncFunction sync_data_;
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
