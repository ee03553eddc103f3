#ifndef VANTREL_TESTS_OTHER_USER_PROGRAM_H_
#define VANTREL_TESTS_OTHER_USER_PROGRAM_H_

// Running the built program as another user, for the POSIX tests that need
// permissions to stop someone: only the superuser can become one.

#include <string>
#include <vector>

#include "run_program.h"
#include "scoped_temp_dir.h"

namespace vantrel::testing {

// A user other than the one running the tests.
inline constexpr unsigned kOtherUser = 65534;

// The tests that run the tool as kOtherUser. The checkout, and with it the
// built program, may lie in a folder no other user can enter (a private
// home, a folder made by mktemp -d), so the program is copied into a folder
// of its own, mode 0755, in the system's folder for temporary files.
class OtherUserProgram {
 public:
  // Makes the copy; false, with the reason in `*why_not`, when only the
  // superuser could run it as kOtherUser or that user cannot reach the copy
  // or the folders under `scratch`.
  bool Arrange(const ScopedTempDir& scratch, std::string* why_not);

  // Options that run the copy as kOtherUser; after Arrange().
  RunOptions Options(std::vector<std::string> args) const;

 private:
  ScopedTempDir folder_;
  std::string program_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_OTHER_USER_PROGRAM_H_
