// FramePacer: when each frame of a window is due at a steady frame rate, and a precise sleep
// until then.
//
// Frames are due one period after the previous frame was due, not after it actually began, so
// the small lateness of every wake-up does not add up into a slower rate. A frame that starts
// more than a whole period late begins a new schedule from that moment instead of hurrying
// through the frames it missed. The sleep is one absolute-deadline sleep on the monotonic
// clock: no spinning, and no millisecond rounding. A pacer narrows the timer slack of the
// thread that makes it (Linux lets a sleeper overrun by 50 µs by default), so that thread
// should be the one that sleeps.
#pragma once

#include <chrono>

namespace koma::engine::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer();

  // The moment the next frame is due at `framesPerSecond` (> 0), the time now being `now`.
  Clock::time_point NextDue(Clock::time_point now, int framesPerSecond);
  // Drops the schedule (frames not paced for a while): the next frame is due a period from then.
  void Reset() { scheduled_ = false; }

  // Sleeps until `due`; returns at once when it has passed.
  static void SleepUntil(Clock::time_point due);

 private:
  bool scheduled_ = false;
  int rate_ = 0;
  Clock::time_point due_{};
};

}  // namespace koma::engine::sdl
