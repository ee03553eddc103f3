// Lines written to standard output reach a terminal one by one, while a pipe
// or a file gets them in blocks; seen through a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "env/env.h"
#include "text/line_writer.h"

namespace vantrel {
namespace {

// Puts `fd` in place of standard output until the object goes.
class StandardOutputRedirect {
 public:
  explicit StandardOutputRedirect(int fd) : saved_(::dup(STDOUT_FILENO)) {
    ::dup2(fd, STDOUT_FILENO);
  }
  ~StandardOutputRedirect() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  StandardOutputRedirect(const StandardOutputRedirect&) = delete;
  StandardOutputRedirect& operator=(const StandardOutputRedirect&) = delete;

 private:
  int saved_;
};

// What can be read from `fd` now, waiting up to `wait_ms` for the first byte.
std::string ReadAvailable(int fd, int wait_ms) {
  std::string got;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, got.empty() ? wait_ms : 0) == 1 && (p.revents & POLLIN) != 0) {
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(LineWriterTerminalTest, ShowsEachLineOnATerminalAtOnce) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios mode;
  ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
  ::cfmakeraw(&mode);  // the bytes as written, without the terminal's own CR
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &mode), 0);

  std::string first, second;
  {
    StandardOutputRedirect redirect(terminal);
    LineWriter writer(Env::Default().StandardOutput());
    writer.WriteLine("0.2500");
    first = ReadAvailable(master, 5000);
    writer.WriteText("0.7500\n");
    second = ReadAvailable(master, 5000);
    EXPECT_TRUE(writer.Flush().ok());
  }
  EXPECT_EQ(first, "0.2500\r\n");
  EXPECT_EQ(second, "0.7500\r\n");
  ::close(terminal);
  ::close(master);
}

TEST(LineWriterTerminalTest, KeepsLinesToAPipeUntilFlushed) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  std::string before, after;
  {
    StandardOutputRedirect redirect(pipe_fds[1]);
    LineWriter writer(Env::Default().StandardOutput());
    writer.WriteLine("0.2500");
    before = ReadAvailable(pipe_fds[0], 50);
    EXPECT_TRUE(writer.Flush().ok());
    after = ReadAvailable(pipe_fds[0], 5000);
  }
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "0.2500\r\n");
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

}  // namespace
}  // namespace vantrel
