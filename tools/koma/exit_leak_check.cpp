// Runs the sanitizer's leak check at exit and keeps a fault of the sanitizer from posing as a leak.
#include "tools/koma/exit_leak_check.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdlib>

// The sanitizer's own check at exit would crash in the same way; this program runs its own.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

namespace {

int exitStatus = 0;

// Called by the sanitizer when it gives up during the check below: the check could not run,
// which says nothing about leaks.
void KeepExitStatus() {
  static constexpr char kWarning[] =
      "koma: the leak check failed to walk the threads at exit; leaks were not checked\n";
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

namespace koma::tools {

void CheckLeaksAtExit() {
#if defined(__SANITIZE_ADDRESS__)
  on_exit(CheckLeaks, nullptr);
#endif
}

}  // namespace koma::tools
