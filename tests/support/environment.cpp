// Linked into every test program: the environment the tests expect, whether they run under
// ctest or by hand. Video and audio go to SDL's offscreen and dummy drivers unless the caller
// chose others.
#include <cstdlib>

#include "engine/core/exit_leak_check.h"

namespace {

#ifdef KOMA_TEST_LOADS_DRIVERS
#define KOMA_LEAK_SUPPRESSIONS "suppressions=" KOMA_SOURCE_DIR "/tests/support/lsan_suppressions.txt"
constexpr const char* kLeakOptions = KOMA_LEAK_SUPPRESSIONS;
// This program's own check at exit replaces the sanitizer's (see CheckLeaksAtExit).
constexpr const char* kOwnLeakOptions = KOMA_LEAK_SUPPRESSIONS ":leak_check_at_exit=0";
#endif

const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef KOMA_TEST_LOADS_DRIVERS
  setenv("LSAN_OPTIONS", kLeakOptions, 0);  // for the programs these tests start
  koma::engine::CheckLeaksAtExit();
#endif
  return true;
}();

}  // namespace

#ifdef KOMA_TEST_LOADS_DRIVERS
// Programs that load the system's window and sound drivers check for leaks with the
// suppressions for those drivers' own allocations; every leak of ours is still reported.
extern "C" const char* __lsan_default_options() { return kOwnLeakOptions; }
#endif
