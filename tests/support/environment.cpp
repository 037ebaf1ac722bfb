// Linked into every test program: the environment the tests expect, whether they run under
// ctest or by hand. Video and audio go to SDL's offscreen and dummy drivers unless the caller
// chose others.
#include <cstdlib>

namespace {

#ifdef KOMA_TEST_LOADS_DRIVERS
constexpr const char* kLeakOptions = "suppressions=" KOMA_SOURCE_DIR "/tests/support/lsan_suppressions.txt";
#endif

const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef KOMA_TEST_LOADS_DRIVERS
  setenv("LSAN_OPTIONS", kLeakOptions, 0);  // for the programs these tests start
#endif
  return true;
}();

}  // namespace

#ifdef KOMA_TEST_LOADS_DRIVERS
// Programs that load the system's window and sound drivers check for leaks with the
// suppressions for those drivers' own allocations; every leak of ours is still reported.
extern "C" const char* __lsan_default_options() { return kLeakOptions; }
#endif
