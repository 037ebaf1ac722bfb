// The two step functions of the stage movers.
//
// SmoothingStep is a critically damped approach of a value towards a target: it starts fast,
// lands softly and never overshoots. The caller keeps the velocity between frames; T is the
// smoothing time (about the time the approach takes), M a speed limit that caps the distance
// still to go at M × T, h the step in seconds. The vector form limits the distance by its
// Euclidean length and guards the overshoot along the direction of travel.
//
// BoundedStep moves a point towards a target by at most `maxDistance` (a constant-speed
// mover's step); it lands exactly on the target once that is within reach.
#pragma once

#include "engine/core/math.h"

namespace koma::game {

// How the eased movers (objects and the camera) drive SmoothingStep: the frame time is
// multiplied by kMoverStepFactor, the speed limit is kMoverMaxSpeed, and a time factor of
// kMoverShortestSmoothTime or less ends the move at once.
inline constexpr float kMoverMaxSpeed = 100000;
inline constexpr float kMoverStepFactor = 4;
inline constexpr float kMoverShortestSmoothTime = 0.01f;

float SmoothingStep(float current, float target, float& velocity, float smoothTime, float maxSpeed, float step);
engine::Vec2 SmoothingStep(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                           float maxSpeed, float step);

engine::Vec2 BoundedStep(engine::Vec2 current, engine::Vec2 target, float maxDistance);

}  // namespace koma::game
