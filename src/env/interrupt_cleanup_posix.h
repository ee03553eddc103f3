#ifndef VANTREL_ENV_INTERRUPT_CLEANUP_POSIX_H_
#define VANTREL_ENV_INTERRUPT_CLEANUP_POSIX_H_

// Removes the temporary file being written when the process is ended by
// SIGINT, SIGTERM or SIGHUP, and then lets that signal end it. A signal that
// was ignored when the process started stays ignored.

#include <signal.h>

#include <string>

namespace vantrel {

// Keeps those signals from being handled while it lives, so that a file
// and the record of it change together.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_;
};

// Records `name` in the folder `folder_fd` as the file to remove; call with
// interrupts held. Installs the handlers the first time.
void RemoveOnInterrupt(int folder_fd, const std::string& name);

// Forgets the recorded file; call with interrupts held.
void KeepOnInterrupt();

}  // namespace vantrel

#endif  // VANTREL_ENV_INTERRUPT_CLEANUP_POSIX_H_
