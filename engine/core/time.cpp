// Advancing the engine clocks by one frame.
#include "engine/core/time.h"

#include <algorithm>

namespace koma::engine {

int Time::Advance(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  unscaledDeltaTime = realSeconds;
  deltaTime = realSeconds * timeScale;
  unscaledTime += realSeconds;
  time += deltaTime;
  ++frameCount;
  if (fixedDeltaTime <= 0) return 0;
  fixedAccumulator_ += deltaTime;
  int steps = 0;
  // A long stall runs at most a few catch-up steps rather than freezing the frame.
  constexpr int kMaxSteps = 8;
  while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime && steps < kMaxSteps) {
    fixedAccumulator_ -= fixedDeltaTime;
    fixedTime += fixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, fixedDeltaTime);
  return steps;
}

}  // namespace koma::engine
