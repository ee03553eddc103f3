#include "env/write_behind_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

// Blocks of a few bytes each, told apart by their number.
std::vector<std::string> Blocks(int count) {
  std::vector<std::string> blocks;
  for (int i = 0; i < count; ++i) {
    std::string block = "<";
    block.append(std::to_string(i)).append(">");
    blocks.push_back(block);
  }
  return blocks;
}

TEST(WriteBehindTest, WritesEveryBlockInOrderBeforeAndAfterItsThreadStarts) {
  for (std::size_t threshold : {std::size_t{0}, std::size_t{40}, std::size_t{1} << 20}) {
    std::string file;
    std::thread::id caller = std::this_thread::get_id();
    bool on_caller = false, elsewhere = false;
    WriteBehind writer(
        [&](std::string_view block) {
          (std::this_thread::get_id() == caller ? on_caller : elsewhere) = true;
          file.append(block);
          return 0;
        },
        threshold);
    std::string expected;
    for (const std::string& block : Blocks(200)) {
      std::string copy = block;
      ASSERT_EQ(writer.Write(copy), 0);
      copy.assign(copy.size(), '#');  // the writer keeps its own copy
      expected += block;
    }
    ASSERT_EQ(writer.Finish(), 0);
    EXPECT_EQ(file, expected) << "threshold " << threshold;
    EXPECT_EQ(on_caller, threshold > 0) << "threshold " << threshold;
    EXPECT_EQ(elsewhere, threshold < expected.size()) << "threshold " << threshold;
  }
}

// A sync in the middle of a file finishes the thread; what is written
// after it goes to a new one. A writer whose thread does not run again
// would wait for ever once its queue is full: the watchdog ends the test
// then, long after a sound writer is done.
TEST(WriteBehindTest, WritesWhatComesAfterAFinish) {
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!done_changed.wait_for(lock, std::chrono::minutes(2), [&] { return done; })) {
      std::fprintf(stderr, "the writer waits for ever after a Finish\n");
      std::abort();
    }
  });
  std::string file;
  WriteBehind writer(
      [&](std::string_view block) {
        file.append(block);
        return 0;
      },
      0);
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& block : Blocks(50)) {
      ASSERT_EQ(writer.Write(block), 0);
      expected += block;
    }
    ASSERT_EQ(writer.Finish(), 0);
    EXPECT_EQ(file, expected) << "after round " << round;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  done_changed.notify_all();
  watchdog.join();
}

TEST(WriteBehindTest, ReportsAFailedWriteAndWritesNothingAfterIt) {
  for (std::size_t threshold : {std::size_t{0}, std::size_t{1} << 20}) {
    std::string file;
    WriteBehind writer(
        [&](std::string_view block) {
          if (block == "<5>") return ENOSPC;
          file.append(block);
          return 0;
        },
        threshold);
    int first_error = 0;
    for (const std::string& block : Blocks(50)) {
      const int error = writer.Write(block);
      if (first_error == 0) first_error = error;
      if (first_error != 0) {
        EXPECT_EQ(error, ENOSPC);
      }
    }
    EXPECT_EQ(writer.Finish(), ENOSPC) << "threshold " << threshold;
    EXPECT_EQ(writer.Finish(), ENOSPC);
    EXPECT_EQ(file, "<0><1><2><3><4>") << "threshold " << threshold;
  }
}

}  // namespace
}  // namespace vantrel
