// The engine's random numbers; seeded, so headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace koma::engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x6b6f6d61) : rng_(seed) {}
  void Seed(uint64_t seed) { rng_.seed(seed); }
  float Range(float min, float max);  // uniform in [min, max)
  int Range(int min, int max);        // uniform in [min, max)
  Vec3 InsideUnitSphere();            // uniform inside the unit ball

 private:
  std::mt19937_64 rng_;
};

}  // namespace koma::engine
