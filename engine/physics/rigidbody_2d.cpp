// Rigidbody2D: semi-implicit Euler steps in world units, written back as local positions.
#include "engine/physics/rigidbody_2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_components.h"

namespace koma::engine {
namespace {

// The parent's local-to-world transform (identity at the root).
Affine2D ParentToWorld(const GameObject& object) {
  return object.parent() ? object.parent()->LocalToWorld() : Affine2D{};
}

// A world-space offset in the parent's local units; nothing when the parent is squashed flat
// (a zero scale), where no local offset reaches that world offset.
std::optional<Vec2> ToParentSpace(const Affine2D& m, Vec2 worldOffset) {
  const float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  return Vec2{(m.d * worldOffset.x - m.b * worldOffset.y) / det, (m.a * worldOffset.y - m.c * worldOffset.x) / det};
}

}  // namespace

void Rigidbody2D::Reflect(FieldVisitor& v) {
  v.Field("velocity", velocity);
  v.Field("gravityScale", gravityScale);
}

void Rigidbody2D::MovePosition(Vec2 worldPosition) { moveTarget_ = worldPosition; }

Vec2 Rigidbody2D::position() const {
  const Vec3 p = gameObject().WorldPosition();
  return {p.x, p.y};
}

void Rigidbody2D::FixedUpdate() {
  GameObject& object = gameObject();
  const Affine2D parent = ParentToWorld(object);
  if (moveTarget_) {
    const Vec2 target = *moveTarget_;
    moveTarget_.reset();
    if (auto local = ToParentSpace(parent, {target.x - parent.tx, target.y - parent.ty})) {
      object.localPosition.x = local->x;
      object.localPosition.y = local->y;
    }
    return;
  }
  const float step = static_cast<float>(engine().time.fixedDeltaTime);
  velocity = velocity + kGravity2D * (gravityScale * step);
  if (auto delta = ToParentSpace(parent, velocity * step)) {
    object.localPosition.x += delta->x;
    object.localPosition.y += delta->y;
  }
}

void RegisterPhysicsComponents(Registry& registry) {
  registry.Register<Rigidbody2D>("A minimal 2D body: moves its object by its velocity and gravity at each fixed step.");
}

}  // namespace koma::engine
