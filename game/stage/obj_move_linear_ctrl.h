// ObjMoveLinearCtrl: moves an object's local 2D position and 2D scale towards targets at one
// constant speed, `velo` stage units per second, and stops by itself on arrival with the
// targets written exactly. Each frame it moves writes the local depth as 0, and the scale's
// depth component as 0. The scale is moved by the same per-frame bound as the position, so a
// scale change completes within a frame or two.
//
// StartToMove's `timeFactor` is the time a distance of 5868 units would take: a factor of 0
// gives an unbounded speed (the target is reached at the next frame) and a negative one ends
// the move at its next frame. Sits on the moving foreground shade and the decorative object;
// main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::game {

class ObjMoveLinearCtrl : public engine::Component {
  KOMA_COMPONENT(ObjMoveLinearCtrl)

 public:
  static constexpr float kDistanceOfTimeFactor = 5868;

  engine::Vec2 endLocPos{0, 0};
  engine::Vec2 endLocScale{0, 0};
  float velo = 4;  // stage units per second
  bool MovingEn = false;

  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  // With `MovingEnable` false only stops, leaving the object where it is.
  void StartToMove(engine::Vec2 endLocPosIn, engine::Vec2 endLocScaleIn, float timeFactor, bool MovingEnable);
  bool GetMovingState() const { return MovingEn; }

 private:
  void EndMove();
};

}  // namespace koma::game
