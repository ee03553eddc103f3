#include "env/background_sync_posix.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantrel {

// The data of the file, without the times the final sync takes care of.
int BackgroundSync::SyncData(int fd) {
#ifdef __linux__
  return ::fdatasync(fd);
#else
  return ::fsync(fd);
#endif
}

void BackgroundSync::Written(std::uint64_t total) {
  if (total - requested_ < every_) return;
  requested_ = total;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_) return;
    pending_ = true;
  }
  if (started_) {
    wake_.notify_one();
    return;
  }
  try {
    thread_ = std::thread([this] { Run(); });
    started_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: the final sync does all the work, as it would
    // for a short file.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
}

int BackgroundSync::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  return error_;
}

int BackgroundSync::Finish() {
  if (int error = Stop(); error != 0) return error;
  return ::fsync(fd_) == 0 ? 0 : errno;
}

void BackgroundSync::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopped, with every sync asked for done
    pending_ = false;
    lock.unlock();
    const int error = sync_data_(fd_) == 0 ? 0 : errno;
    lock.lock();
    if (error != 0 && error != EINTR && error_ == 0) error_ = error;
  }
}

}  // namespace vantrel
