// The leak check of sanitized builds, run when the program exits in place of the sanitizer's
// own (each program turns that one off with "leak_check_at_exit=0" in its default sanitizer
// options), so that a fault of the sanitizer is told apart from a leak. This compiler's sanitizer
// runtime now and then crashes in its walk of the threads that the system's GL drivers start
// ("Tracer caught signal 11") and then ends the program as if a leak had been found. Here a
// leak still ends the run with its report and exit code 1, while the sanitizer's own fault is
// reported as a warning and the program's exit code stands.
#pragma once

namespace koma::engine {

// Does nothing in a build without AddressSanitizer.
void CheckLeaksAtExit();

}  // namespace koma::engine
