// Leaves LeakSanitizer out of the programs a test starts while an object of this class lives,
// for the few runs in which the sanitizer runtime of this compiler cannot check: its walk of the
// main thread's dynamic thread-local blocks meets a block with bounds of garbage and crashes
// ("Tracer caught signal 11") instead of reporting. Those runs still check memory errors; every
// other run checks leaks too. Nothing changes in a build without sanitizers.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace koma::testing {

class LeakCheckOffForChildren {
 public:
  LeakCheckOffForChildren() {
    if (const char* was = std::getenv("LSAN_OPTIONS")) before_ = was;
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
  }
  ~LeakCheckOffForChildren() {
    if (before_) setenv("LSAN_OPTIONS", before_->c_str(), 1);
    else unsetenv("LSAN_OPTIONS");
  }
  LeakCheckOffForChildren(const LeakCheckOffForChildren&) = delete;
  LeakCheckOffForChildren& operator=(const LeakCheckOffForChildren&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace koma::testing
