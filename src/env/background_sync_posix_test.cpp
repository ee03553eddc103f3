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

// A pipe cannot be synced, so a sync of one fails with EINVAL: the tests that
// write to a pipe see from Stop() whether a sync ran.
class PipeFds {
 public:
  PipeFds() { EXPECT_EQ(::pipe(fds_), 0); }
  ~PipeFds() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int write_end() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST(BackgroundSyncTest, SyncsNothingForAFileShorterThanItsStep) {
  PipeFds pipe;
  BackgroundSync sync(pipe.write_end(), 1000);
  sync.Written(999);
  EXPECT_EQ(sync.Stop(), 0);
}

TEST(BackgroundSyncTest, ReportsTheErrorOfAFailedSync) {
  // The error must come back from Stop(), since the final sync of the same
  // file may no longer see it.
  PipeFds pipe;
  BackgroundSync sync(pipe.write_end(), 1000);
  sync.Written(1000);
  EXPECT_EQ(sync.Stop(), EINVAL);
}

// A background sync that fails as a disk that lost the data would.
int FailingSync(int) {
  errno = EIO;
  return -1;
}

TEST(BackgroundSyncTest, TheFinalSyncFailsAfterAFailedBackgroundSync) {
  // The file itself syncs well at the end: only the background sync's
  // error can tell that some of its data may be lost.
  testing::ScopedTempDir dir;
  const int fd = ::open(dir.File("file").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  struct Case {
    BackgroundSync::SyncFunction background;
    int error;
  };
  for (const Case& c : {Case{FailingSync, EIO}, Case{BackgroundSync::SyncData, 0}}) {
    BackgroundSync sync(fd, 1000, c.background);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    sync.Written(1000);
    EXPECT_EQ(sync.Finish(), c.error) << (c.error == 0 ? "a good background sync" : "EIO");
  }
  ::close(fd);
}

TEST(BackgroundSyncTest, SyncsNothingAfterItIsStopped) {
  PipeFds pipe;
  BackgroundSync sync(pipe.write_end(), 1);
  EXPECT_EQ(sync.Stop(), 0);
  sync.Written(1u << 30);
  EXPECT_EQ(sync.Stop(), 0);  // a second stop is harmless, and no sync failed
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
  EXPECT_EQ(sync.Stop(), 0);
  ::close(fd);
}

}  // namespace
}  // namespace vantrel
