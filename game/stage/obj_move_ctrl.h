// ObjMoveCtrl: eases an object's local 2D position and 2D scale towards targets with the
// smoothing step, one step per frame, and stops by itself on arrival (within a thousandth of
// a unit of both targets, too near for the last step to be seen) with the targets written
// exactly. The object's depth (local z) is kept as it was when the move started; the scale's
// depth component is written as 0 (the stage is flat).
//
// The step h of each frame is multiplied by 4 while the smoothing time `tf` is used as given,
// so a `tf` of T behaves like a smoothing time of T / 4 seconds. A `tf` at or below 0.01 ends
// the move at its next frame. Started by the character controller's moves; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::game {

class ObjMoveCtrl : public engine::Component {
  KOMA_COMPONENT(ObjMoveCtrl)

 public:
  engine::Vec2 endLocPos{0, 0};
  engine::Vec2 endLocScale{0, 0};
  engine::Vec2 vV{0, 0};   // smoothing velocity of the position, carried between frames
  engine::Vec2 SRV{0, 0};  // smoothing velocity of the scale
  float tf = 4;            // smoothing time
  bool MovingEn = false;
  float oriZ = 0;  // the local depth when the move started

  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  // With `MovingEnable` false only stops: the object stays where it is and the targets and
  // velocities keep their old values. Otherwise a new move from zero velocity.
  void StartToMove(engine::Vec2 endLocPosIn, engine::Vec2 endLocScaleIn, float timeFactor, bool MovingEnable);
  bool GetMovingState() const { return MovingEn; }

 private:
  void EndMove();
};

}  // namespace koma::game
