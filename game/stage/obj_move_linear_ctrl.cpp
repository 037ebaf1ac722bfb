// ObjMoveLinearCtrl: the constant-speed move of position and scale.
#include "game/stage/obj_move_linear_ctrl.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/stage/smoothing_step.h"

namespace koma::game {
namespace {

// Moves position and scale by a bounded step per frame until both are near their targets.
// StartToMove sets the speed and targets, Update takes the steps while MovingEn is set, and
// EndMove clears the flag and writes the targets exactly. A speed at or below this limit skips the
// motion and goes straight to EndMove.
constexpr float kSlowestSpeed = 0.01f;
// Compared with the sum of the x and y distances: 0.06 and 0.03 left over count as arrived.
constexpr float kArrived = 0.1f;

}  // namespace

void ObjMoveLinearCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("endLocPos", endLocPos);
  v.Field("endLocScale", endLocScale);
  v.Field("velo", velo);
  v.Field("MovingEn", MovingEn);
}

void ObjMoveLinearCtrl::StartToMove(engine::Vec2 endLocPosIn, engine::Vec2 endLocScaleIn, float timeFactor,
                                    bool MovingEnable) {
  MovingEn = MovingEnable;
  if (!MovingEnable) return;
  // Division by zero is meant: an unbounded speed reaches any target in one step.
  velo = kDistanceOfTimeFactor / timeFactor;
  endLocPos = endLocPosIn;
  endLocScale = endLocScaleIn;
}

void ObjMoveLinearCtrl::Update() {
  if (!MovingEn) return;
  if (velo <= kSlowestSpeed) return EndMove();
  engine::GameObject& o = gameObject();
  // A time factor of 2 gives 2934 units per second, so a frame of 1/60 s may cover 48.9 units.
  const float reach = velo * static_cast<float>(engine().time.deltaTime);
  const engine::Vec2 p = BoundedStep({o.localPosition.x, o.localPosition.y}, endLocPos, reach);
  o.localPosition = {p.x, p.y, 0};
  const engine::Vec2 s = BoundedStep({o.localScale.x, o.localScale.y}, endLocScale, reach);
  o.localScale = {s.x, s.y, 0};
  const bool placed = std::abs(p.x - endLocPos.x) + std::abs(p.y - endLocPos.y) < kArrived;
  const bool sized = std::abs(s.x - endLocScale.x) + std::abs(s.y - endLocScale.y) < kArrived;
  // Both must have arrived, so a finished scale waits for the position.
  if (placed && sized) EndMove();
}

void ObjMoveLinearCtrl::EndMove() {
  MovingEn = false;
  gameObject().localPosition = {endLocPos.x, endLocPos.y, 0};
  gameObject().localScale = {endLocScale.x, endLocScale.y, 0};
}

}  // namespace koma::game
