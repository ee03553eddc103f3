#include "env/interrupt_cleanup_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace vantrel {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler removes, prepared in advance: it may only make
// async-signal-safe calls.
volatile sig_atomic_t armed = 0;
int armed_folder = -1;
char armed_name[NAME_MAX + 1];

void OnInterrupt(int signal_number) {
  if (armed) ::unlinkat(armed_folder, armed_name, 0);
  // The handler was reset to the default on entry, and the signal is held
  // while it runs: raised again, it ends the process once this returns.
  ::raise(signal_number);
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kInterrupts) sigaddset(&set, signal_number);
  return set;
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : kInterrupts) {
    struct sigaction old = {};
    if (::sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
  sigset_t set = InterruptSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

InterruptsHeld::~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void RemoveOnInterrupt(int folder_fd, const std::string& name) {
  InstallHandlers();
  if (name.size() >= sizeof armed_name) return;
  std::memcpy(armed_name, name.c_str(), name.size() + 1);
  armed_folder = folder_fd;
  armed = 1;
}

void KeepOnInterrupt() { armed = 0; }

}  // namespace vantrel
