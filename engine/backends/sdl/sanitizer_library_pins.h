// Keeps the shared libraries loaded so far mapped until the process ends, in sanitized builds
// only. The system's GL and sound drivers allocate memory they never free and are unloaded at
// shutdown, before the leak check runs; pinned, their frames keep their names in the leak
// report and the tests' suppressions can match them, so every leak of ours is still reported.
#pragma once

namespace koma::engine::sdl {

// Does nothing in a build without AddressSanitizer.
void PinLoadedLibrariesForLeakReports();

}  // namespace koma::engine::sdl
