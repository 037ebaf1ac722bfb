// BGMovePartMovingCtrl: the scrolling part's speed and its wrap at the border.
#include "game/stage/bg_move_part_moving_ctrl.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/picture_layer.h"
#include "game/stage/resolution_defines.h"

namespace koma::game {

// Scrolls a part by setting its body's velocity and leaving the motion to physics; Update only
// wraps the position and marks the picture. SetBGMovePart sets the direction flag and the
// velocity's sign together, because the wrap picks its side from the flag and not from the
// velocity.
void BGMovePartMovingCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("borderPos", borderPos);
  v.Field("defaultVelo", defaultVelo);
  v.Field("isDirectRight", isDirectRight);
  v.Field("isPlay", isPlay);
}

void BGMovePartMovingCtrl::Start() {
  borderPos = defaultResolutionDefine::width;
  // Clears the velocity, so SetBGMovePart has to come after Start for the part to move.
  SetVelocity(0);
}

void BGMovePartMovingCtrl::SetVelocity(float x) {
  if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->velocity = {x, 0};
}

void BGMovePartMovingCtrl::SetBGMovePart(bool playEn, bool moveDirectSet, float veloSet) {
  isPlay = playEn;
  isDirectRight = moveDirectSet;
  defaultVelo = veloSet;
  gameObject().localPosition = {0, 0, 0};
  // The sign comes from the direction alone, so veloSet should be positive: 2 to the left gives
  // -2.
  SetVelocity(playEn ? (moveDirectSet ? veloSet : -veloSet) : 0);
}

void BGMovePartMovingCtrl::Update() {
  if (!isPlay) return;
  engine::GameObject& o = gameObject();
  // The test is strict, so a part just set to the border is not wrapped again: moving right, 1923
  // becomes -1920, which passes.
  if (std::abs(o.localPosition.x) > borderPos) o.localPosition = {isDirectRight ? -borderPos : borderPos, 0, 0};
  MarkSlowDrift();
}

void BGMovePartMovingCtrl::MarkSlowDrift() {
  engine::GameObject& o = gameObject();
  const auto* body = o.GetComponent<engine::Rigidbody2D>();
  // The body's velocity is in world units; the parent's scale gives local (design) units.
  const float worldPerLocal = o.parent() ? std::abs(o.parent()->LocalToWorld().a) : 1.0f;
  // Under a parent scaled 1/72 the limit is 48/72, about 0.67 world units a second: 0.5 counts as
  // slow, the default 2 does not.
  const bool slow =
      body && worldPerLocal > 0 && std::abs(body->velocity.x) <= kSlowDrift * worldPerLocal && body->velocity.y == 0;
  if (auto* picture = o.GetComponentInChildren<engine::PictureLayer>()) picture->slowIdleMotion = slow;
}

}  // namespace koma::game
