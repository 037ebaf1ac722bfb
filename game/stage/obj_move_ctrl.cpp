// ObjMoveCtrl: the smoothed move of position and scale.
#include "game/stage/obj_move_ctrl.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/stage/smoothing_step.h"

namespace koma::game {
namespace {

// How near the targets a move ends and writes them exactly. The smoothing step closes about a
// tenth of the way a frame, so the last jump is some ten times the frame's motion: these keep
// it below a tenth of a design pixel (position, in stage units of 72 pixels) and a thousandth
// of the size (scale), where a zoom is seen to ease all the way instead of snapping at its end.
constexpr float kArrivedPosition = 0.001f;
constexpr float kArrivedScale = 0.001f;

}  // namespace

void ObjMoveCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("endLocPos", endLocPos);
  v.Field("endLocScale", endLocScale);
  v.Field("vV", vV);
  v.Field("SRV", SRV);
  v.Field("tf", tf);
  v.Field("MovingEn", MovingEn);
  v.Field("oriZ", oriZ);
}

void ObjMoveCtrl::StartToMove(engine::Vec2 endLocPosIn, engine::Vec2 endLocScaleIn, float timeFactor,
                              bool MovingEnable) {
  MovingEn = MovingEnable;
  if (!MovingEnable) return;
  tf = timeFactor;
  endLocPos = endLocPosIn;
  endLocScale = endLocScaleIn;
  vV = {0, 0};
  SRV = {0, 0};
  oriZ = gameObject().localPosition.z;
}

void ObjMoveCtrl::Update() {
  if (!MovingEn) return;
  if (tf <= kMoverShortestSmoothTime) return EndMove();
  engine::GameObject& o = gameObject();
  const float h = static_cast<float>(engine().time.deltaTime) * kMoverStepFactor;
  const engine::Vec2 p = SmoothingStep({o.localPosition.x, o.localPosition.y}, endLocPos, vV, tf, kMoverMaxSpeed, h);
  o.localPosition = {p.x, p.y, oriZ};
  const engine::Vec2 s = SmoothingStep({o.localScale.x, o.localScale.y}, endLocScale, SRV, tf, kMoverMaxSpeed, h);
  o.localScale = {s.x, s.y, 0};
  const bool placed = std::abs(p.x - endLocPos.x) + std::abs(p.y - endLocPos.y) < kArrivedPosition;
  const bool sized = std::abs(s.x - endLocScale.x) + std::abs(s.y - endLocScale.y) < kArrivedScale;
  if (placed && sized) EndMove();
}

void ObjMoveCtrl::EndMove() {
  MovingEn = false;
  gameObject().localPosition = {endLocPos.x, endLocPos.y, oriZ};
  gameObject().localScale = {endLocScale.x, endLocScale.y, 0};
}

}  // namespace koma::game
