#include "env/background_sync_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "scoped_temp_dir.h"

namespace vantrel {
namespace {

TEST(BackgroundSyncTest, StartsNoThreadForAShortFile) {
  testing::ScopedTempDir dir;
  int fd = ::open(dir.File("short").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  BackgroundSync sync(fd, 1000);
  sync.Written(999);
  EXPECT_FALSE(sync.started());
  EXPECT_EQ(sync.Stop(), 0);
  ::close(fd);
}

TEST(BackgroundSyncTest, SyncsALongFileWhileItIsWritten) {
  testing::ScopedTempDir dir;
  int fd = ::open(dir.File("long").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  BackgroundSync sync(fd, 4096);
  const std::string block(4096, 'x');
  for (std::uint64_t total = block.size(); total <= 64 * block.size(); total += block.size()) {
    ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    sync.Written(total);
  }
  EXPECT_TRUE(sync.started());
  EXPECT_EQ(sync.Stop(), 0);
  EXPECT_EQ(sync.Stop(), 0);  // a second stop is harmless
  sync.Written(1u << 30);     // and nothing is synced after it
  ::close(fd);
}

TEST(BackgroundSyncTest, ReportsTheErrorOfAFailedSync) {
  // A pipe cannot be synced: the error must come back from Stop(), since
  // the final sync of the same file may no longer see it.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  BackgroundSync sync(pipe_fds[1], 1);
  sync.Written(1);
  EXPECT_TRUE(sync.started());
  EXPECT_EQ(sync.Stop(), EINVAL);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

}  // namespace
}  // namespace vantrel
