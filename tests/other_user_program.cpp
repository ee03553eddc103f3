/*
 * Lets tests run the program as an unprivileged user. Arrange must succeed before Options is used:
 * it copies the program into a folder open to everyone, then checks in a child process that the
 * other user can get to it. The copy lasts as long as the object's folder.
 */
#include "other_user_program.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// Whether kOtherUser may search every folder on the way to each of `paths`
// and run the program among them, asked in a child that has become that user.
bool OtherUserReaches(const std::vector<std::string>& paths, const std::string& program) {
  // A child asks, because a process that gives up the superuser's identity cannot take it back.
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The groups and the group id go first: after setuid the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
      ::_exit(2);
    }
    for (const std::string& path : paths) {
      if (::access(path.c_str(), X_OK) != 0) ::_exit(1);
    }
    ::_exit(::access(program.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal counts as a no.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool OtherUserProgram::Arrange(const ScopedTempDir& scratch, std::string* why_not) {
  if (::geteuid() != 0) {
    *why_not = "only the superuser can run the tool as another user";
    return false;
  }
  program_ = folder_.File("vantrel");
  std::error_code error;
  fs::copy_file(VantrelBinary(), program_, error);
  // Each step runs only if the one before succeeded, so the error reported is the first.
  if (!error) fs::permissions(folder_.path(), fs::perms(0755), error);
  if (!error) fs::permissions(program_, fs::perms(0755), error);
  if (error) {
    *why_not = "cannot copy " + VantrelBinary() + " to " + program_ + ": " + error.message();
    return false;
  }
  const std::string above = scratch.path().parent_path().string();
  if (!OtherUserReaches({above}, program_)) {
    *why_not = "user " + std::to_string(kOtherUser) + " cannot reach " + program_ + " or " + above +
               ": set TMPDIR to a folder every user may enter";
    return false;
  }
  return true;
}

RunOptions OtherUserProgram::Options(std::vector<std::string> args) const {
  RunOptions options;
  options.program = program_;
  options.args = std::move(args);
  options.user = kOtherUser;
  return options;
}

}  // namespace vantrel::testing
