// Uniform random numbers for the engine.
#include "engine/core/random.h"

namespace koma::engine {

float Random::Range(float min, float max) {
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(rng_);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the enclosing cube keeps the distribution uniform over the ball's volume.
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  for (;;) {
    Vec3 p{d(rng_), d(rng_), d(rng_)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace koma::engine
