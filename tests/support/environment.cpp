// Linked into every test program: the environment the tests expect, whether they run under
// ctest or by hand. Video and audio go to SDL's offscreen and dummy drivers unless the caller
// chose others.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef KOMA_TEST_LOADS_DRIVERS
  setenv("LSAN_OPTIONS", "detect_leaks=0", 0);  // for the programs these tests start
#endif
  return true;
}();

}  // namespace

#ifdef KOMA_TEST_LOADS_DRIVERS
// The system's OpenGL and sound drivers leak a few kilobytes that they unload before the leak
// check could name them; programs that load them check memory errors but not leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif
