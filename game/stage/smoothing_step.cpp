// The smoothing step (scalar and 2D) and the bounded step.
#include "game/stage/smoothing_step.h"

#include <algorithm>
#include <cmath>

namespace koma::game {
namespace {

struct Damping {
  float smoothTime, omega, decay;
};

// The factors of one step: the smoothing time kept above zero, its angular rate and the
// polynomial approximation of exp(-omega × step).
Damping DampingFor(float smoothTime, float step) {
  // The floor keeps omega finite for a smoothing time of zero or less. The callers take their
  // distance cap from this floored value too.
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2 / t;
  const float x = omega * step;
  // With smoothTime 0.5 and step 0.1, omega is 4 and x is 0.4; the divisor is about 1.492 and the
  // decay about 0.670, close to exp(-0.4).
  return {t, omega, 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothingStep(float current, float target, float& velocity, float smoothTime, float maxSpeed, float step) {
  const Damping k = DampingFor(smoothTime, step);
  const float maxChange = maxSpeed * k.smoothTime;
  // The difference points from target to current. Clamping it moves the goal of this step to
  // reachable, nearer than the real target when that is far off.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;
  const float temp = (velocity + k.omega * change) * step;
  velocity = (velocity - k.omega * temp) * k.decay;
  float result = reachable + (change + temp) * k.decay;
  // True when a rising value ends above the target or a falling one ends at or below it. Dropping
  // the velocity stops the next step from carrying on past it.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

engine::Vec2 SmoothingStep(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                           float maxSpeed, float step) {
  const Damping k = DampingFor(smoothTime, step);
  const float maxChange = maxSpeed * k.smoothTime;
  engine::Vec2 change = current - target;
  const float length = std::sqrt(change.x * change.x + change.y * change.y);
  if (length > maxChange) change = {change.x / length * maxChange, change.y / length * maxChange};
  const engine::Vec2 reachable = current - change;
  const engine::Vec2 temp = (velocity + change * k.omega) * step;
  velocity = (velocity - temp * k.omega) * k.decay;
  engine::Vec2 result = reachable + (change + temp) * k.decay;
  const engine::Vec2 toTarget = target - current, past = result - target;
  // A positive dot product means the result lies beyond the target along the direction of travel;
  // sideways deviation alone does not trigger the snap.
  if (toTarget.x * past.x + toTarget.y * past.y > 0) {
    result = target;
    velocity = {0, 0};
  }
  return result;
}

engine::Vec2 BoundedStep(engine::Vec2 current, engine::Vec2 target, float maxDistance) {
  const engine::Vec2 way = target - current;
  const float length = std::sqrt(way.x * way.x + way.y * way.y);
  // The zero test also protects the division below if maxDistance is negative. From (0, 0) towards
  // (3, 4) with a distance of 1, the step ends at (0.6, 0.8).
  if (length <= maxDistance || length == 0) return target;
  return {current.x + way.x / length * maxDistance, current.y + way.y / length * maxDistance};
}

}  // namespace koma::game
