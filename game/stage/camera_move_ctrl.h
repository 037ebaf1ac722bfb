// CameraMoveCtrl: eases the main camera's local 2D position and its orthographic size towards
// targets with the smoothing step, and keeps the orthographic size of the camera on each of
// its child objects equal to its own on every frame of a move and at the end. The camera's
// depth (local z) is kept as it was when the move started.
//
// The target position is multiplied by the width and height of the camera's viewport (1 and 1
// when it fills the screen), so a move scales with the letterbox the display fitting chose.
// As with ObjMoveCtrl, the frame's step is multiplied by 4 and a smoothing time at or below
// 0.01 ends the move at its next frame. Sits on the main camera (with its Camera); started by
// the director's camera step. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class Camera;
}

namespace koma::game {

class CameraMoveCtrl : public engine::Component {
  KOMA_COMPONENT(CameraMoveCtrl)

 public:
  engine::Vec2 endLocPos{0, 0};  // already multiplied by the viewport fractions
  float endSize = 0;
  engine::Vec2 vV{0, 0};
  float SRV = 0;
  float tf = 4;
  bool MovingEn = false;
  float oriZ = 0;

  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  // With `MovingEnable` false only stops, leaving the camera as it is. Without a Camera on
  // the object nothing moves.
  void StartToMove(engine::Vec2 endLocPosIn, float endSizeIn, float timeFactor, bool MovingEnable);
  bool GetMovingState() const { return MovingEn; }

 private:
  engine::Camera* OwnCamera() const;
  void SetChildCameraSizes(float size) const;
  void EndMove(engine::Camera& camera);
};

}  // namespace koma::game
