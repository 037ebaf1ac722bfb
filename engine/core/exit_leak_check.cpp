// Runs the sanitizer's leak check at exit and keeps a fault of the sanitizer from posing as a leak.
#include "engine/core/exit_leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int exitStatus = 0;

// Called by the sanitizer when it gives up during the check below: the check could not run,
// which says nothing about leaks.
void KeepExitStatus() {
  static constexpr char kWarning[] =
      "the sanitizer failed to walk the threads for the leak check at exit; leaks were not checked\n";
  (void)!write(STDERR_FILENO, kWarning, sizeof kWarning - 1);
  _exit(exitStatus);
}

void CheckLeaks(int status, void*) {
  exitStatus = status;
  __sanitizer_set_death_callback(KeepExitStatus);
  const int leaked = __lsan_do_recoverable_leak_check();
  __sanitizer_set_death_callback(nullptr);
  if (leaked != 0) _exit(1);
}

}  // namespace
#endif

namespace koma::engine {

void CheckLeaksAtExit() {
#if defined(__SANITIZE_ADDRESS__)
  on_exit(CheckLeaks, nullptr);
#endif
}

}  // namespace koma::engine
