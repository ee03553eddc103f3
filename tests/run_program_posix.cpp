// Runs the built program in a child process with its output captured.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "run_program.h"

namespace vantrel::testing {
namespace {

// In a child about to run the program: signals at their defaults, none
// blocked, as a shell starts a command in the foreground.
void DefaultSignals() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
    ::signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Sets the resource limit `resource` in a child, or ends the child.
void Limit(int resource, std::uint64_t bytes) {
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = bytes;
  if (::setrlimit(resource, &limit) != 0) ::_exit(126);
}

// In the child: the limits and signal handling `options` ask for.
void PrepareChild(const RunOptions& options) {
  DefaultSignals();
  if (options.file_size_limit > 0) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG.
    if (options.ignore_size_signal) ::signal(SIGXFSZ, SIG_IGN);
    Limit(RLIMIT_FSIZE, options.file_size_limit);
  }
  if (options.memory_limit > 0) Limit(RLIMIT_AS, options.memory_limit);
  if (options.user != 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(options.user) != 0 ||
        ::setuid(options.user) != 0) {
      ::_exit(126);
    }
  }
}

// Changes to `path` one part at a time where it is too long for chdir(2)
// at once, as a shell's "cd" does.
bool ChangeDirectory(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  std::string::size_type start = 0;
  if (path[0] == '/') {
    if (::chdir("/") != 0) return false;
    start = 1;
  }
  while (start < path.size()) {
    std::string::size_type end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start && ::chdir(path.substr(start, end - start).c_str()) != 0) return false;
    start = end + 1;
  }
  return true;
}

int StdoutFlags(const RunOptions& options) {
  return O_WRONLY | O_CREAT | (options.append_stdout ? O_APPEND : O_TRUNC);
}

// `program` (the built one when "") and `args` as execv takes them; valid
// while `words` lives.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args,
                        std::vector<std::string>* words) {
  *words = args;
  words->insert(words->begin(), program.empty() ? VantrelBinary() : program);
  std::vector<char*> argv;
  for (std::string& word : *words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// Starts the program with its standard output on `out_fd` (unless `options`
// names a file for it) and its standard error on `err_fd`; `close_fds` are
// closed in the child.
pid_t StartChild(const RunOptions& options, int out_fd, int err_fd, std::vector<int> close_fds) {
  std::vector<std::string> words;
  std::vector<char*> argv = Argv(options.program, options.args, &words);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid > 0) return pid;
  if (!options.stdout_path.empty()) {
    out_fd = ::open(options.stdout_path.c_str(), StdoutFlags(options), 0644);
    if (out_fd < 0) ::_exit(126);
  }
  if (!options.stderr_path.empty()) {
    const int flags = O_WRONLY | O_CREAT | (options.append_stderr ? O_APPEND : O_TRUNC);
    err_fd = ::open(options.stderr_path.c_str(), flags, 0644);
    if (err_fd < 0) ::_exit(126);
  }
  if (!options.stdin_path.empty()) {
    int in_fd = ::open(options.stdin_path.c_str(), O_RDWR);
    if (in_fd < 0) ::_exit(126);
    if (in_fd != STDIN_FILENO) {
      ::dup2(in_fd, STDIN_FILENO);
      ::close(in_fd);
    }
  }
  ::dup2(out_fd, STDOUT_FILENO);
  ::dup2(err_fd, STDERR_FILENO);
  for (int fd : close_fds) ::close(fd);
  for (int fd : options.closed_fds) ::close(fd);
  PrepareChild(options);
  if (!options.working_dir.empty() && !ChangeDirectory(options.working_dir)) ::_exit(126);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// How long poll may wait before the deadline; -1 for no deadline.
int WaitMs(const RunOptions& options, std::chrono::steady_clock::time_point deadline) {
  if (options.timeout_seconds <= 0) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Reads what is ready on `fd` into `sink`; closes it at its end.
void Drain(pollfd* fd, std::string* sink, int* open_count) {
  char buffer[65536];
  ssize_t n = ::read(fd->fd, buffer, sizeof buffer);
  if (n > 0) {
    sink->append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    ::close(fd->fd);
    fd->fd = -1;
    --*open_count;
  }
}

// Collects the child's standard output and error until both are closed,
// killing the child when it runs past the options' timeout.
void Collect(pid_t pid, const RunOptions& options, int out_fd, int err_fd, RunResult* result) {
  struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&result->out, &result->err};
  int open_count = 2;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool timed_out = false;
  while (open_count > 0) {
    int ready = ::poll(fds, 2, timed_out ? -1 : WaitMs(options, deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      // Too long: a program that hangs fails its test instead of hanging it.
      ::kill(pid, SIGKILL);
      timed_out = true;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && fds[i].revents != 0) Drain(&fds[i], sinks[i], &open_count);
    }
  }
}

// Waits for the child; its wait status.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

RunResult RunVantrel(const RunOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = StartChild(options, out_pipe[1], err_pipe[1], {out_pipe[0], err_pipe[0]});
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  RunResult result;
  Collect(pid, options, out_pipe[0], err_pipe[0], &result);
  const int status = WaitFor(pid);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

StartedVantrel::StartedVantrel(const std::string& working_dir, const std::vector<std::string>& args,
                               const std::vector<int>& ignored_signals) {
  std::vector<std::string> words;
  std::vector<char*> argv = Argv("", args, &words);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    DefaultSignals();
    for (int signal_number : ignored_signals) ::signal(signal_number, SIG_IGN);
    if (!working_dir.empty() && !ChangeDirectory(working_dir)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  process_ = pid;
}

StartedVantrel::~StartedVantrel() { Wait(); }

void StartedVantrel::Kill() { Signal(SIGKILL); }

void StartedVantrel::Signal(int signal_number) {
  if (!waited_) ::kill(static_cast<pid_t>(process_), signal_number);
}

void StartedVantrel::Ended(int status) {
  waited_ = true;
  end_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  killed_ = end_signal_ == SIGKILL;
}

bool StartedVantrel::Running() {
  if (waited_) return false;
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(static_cast<pid_t>(process_), &status, WNOHANG)) < 0 &&
         errno == EINTR) {
  }
  if (ended == 0) return true;
  Ended(status);
  return false;
}

bool StartedVantrel::Wait() {
  if (!waited_) Ended(WaitFor(static_cast<pid_t>(process_)));
  return killed_;
}

}  // namespace vantrel::testing
