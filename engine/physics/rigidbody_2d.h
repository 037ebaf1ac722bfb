// Rigidbody2D: a minimal 2D body that moves its object at each fixed step: no shapes, no
// collisions, just velocity and gravity.
//
// Units: the body works in world units (the space the object's parent maps its local
// positions into), so a body under a scaled parent (the stage canvas at 1/72) moves by
// velocity × step world units, which is velocity × step × 72 of its local units there.
//
// Each fixed step (FixedUpdate, engine.time.fixedDeltaTime): velocity += kGravity2D ×
// gravityScale × step; the object's local x and y move by velocity × step (mapped through the
// parent); z is left alone. The body keeps no position of its own: it starts each step from
// the object's local position, so whatever sets that position directly (a wrap-around, a
// reset) is where the body goes on from. MovePosition puts the body at a world position at the
// next fixed step instead of that step's motion.
//
// Scene-file fields: velocity (world units per second), gravityScale (1; 0 floats).
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {

// The pull of a body with gravityScale 1, world units per second per second.
inline constexpr Vec2 kGravity2D{0, -9.81f};

class Rigidbody2D : public Component {
  KOMA_COMPONENT(Rigidbody2D)

 public:
  Vec2 velocity{0, 0};
  float gravityScale = 1;

  void FixedUpdate() override;
  void Reflect(FieldVisitor& v) override;

  // The body moves to `worldPosition` at the next fixed step (that step adds no motion).
  void MovePosition(Vec2 worldPosition);
  Vec2 position() const;  // the object's world position

 private:
  std::optional<Vec2> moveTarget_;
};

}  // namespace koma::engine
