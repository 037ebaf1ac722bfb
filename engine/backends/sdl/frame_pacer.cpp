// Frame deadlines on a steady grid, and sleeping until one of them.
#include "engine/backends/sdl/frame_pacer.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace koma::engine::sdl {
namespace {

constexpr unsigned long kTimerSlackNs = 1000;  // wake-ups within a microsecond of the deadline

}  // namespace

FramePacer::FramePacer() { prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0); }

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point now, int framesPerSecond) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  if (!scheduled_ || framesPerSecond != rate_) {
    scheduled_ = true;
    rate_ = framesPerSecond;
    due_ = now + period;
    return due_;
  }
  due_ += period;
  if (now - due_ > period) due_ = now;  // far behind: start again from now rather than rush
  return due_;
}

void FramePacer::SleepUntil(Clock::time_point due) {
  // steady_clock is CLOCK_MONOTONIC; an absolute deadline survives being woken by a signal.
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
  if (sinceEpoch <= 0) return;
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(sinceEpoch / 1'000'000'000);
  deadline.tv_nsec = static_cast<long>(sinceEpoch % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

}  // namespace koma::engine::sdl
