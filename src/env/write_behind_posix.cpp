/*
 * Writes blocks on the calling thread until their total reaches the threshold, then copies them
 * into a short queue that one worker thread drains in order. While the worker runs, the queue, the
 * spare strings, the stop flag and the error are shared under one mutex. The error is never
 * cleared, so nothing is written after a failure.
 */
#include "env/write_behind_posix.h"

#include <system_error>
#include <utility>

namespace vantrel {

int WriteBehind::Write(std::string_view data) {
  if (!started_) {
    // With a threshold of 40 and 38 bytes given, a block of 3 makes 41: it starts the thread and
    // is itself queued.
    if (given_ + data.size() < threshold_) {
      given_ += data.size();
      return error_ != 0 ? error_ : (error_ = write_(data));
    }
    try {
      thread_ = std::thread([this] { Run(); });
      started_ = true;
    } catch (const std::system_error&) {
      // No thread to be had: every block is written at once.
      given_ = 0;
      return error_ != 0 ? error_ : (error_ = write_(data));
    }
  }
  std::string block;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kQueuedBlocks || error_ != 0; });
    if (error_ != 0) return error_;
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // The copy is made without the lock. With a single caller the room found above remains, since
  // the worker only shortens the queue.
  block.assign(data);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(block));
  }
  changed_.notify_all();
  return 0;
}

int WriteBehind::Finish() {
  if (started_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    started_ = false;
    stop_ = false;  // a later write starts a thread that runs again
  }
  return error_;
}

void WriteBehind::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || stop_; });
    if (queue_.empty()) return;  // stopped, every block written
    std::string block = std::move(queue_.front());
    queue_.erase(queue_.begin());
    // Taken under the lock, because write_ runs without it so that Write can queue more meanwhile.
    const bool failed = error_ != 0;
    lock.unlock();
    const int error = failed ? 0 : write_(block);
    lock.lock();
    if (error != 0) error_ = error;
    spare_.push_back(std::move(block));
    changed_.notify_all();
  }
}

}  // namespace vantrel
