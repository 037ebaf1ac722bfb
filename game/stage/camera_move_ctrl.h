// CameraMoveCtrl: eases the main camera's local 2D position and its orthographic size towards
// targets with the smoothing step, and keeps the orthographic size of the camera on each of
// its child objects equal to its own on every frame of a move and at the end. The camera's
// depth (local z) is kept as it was when the move started.
//
// The target position is taken as it is, in stage units of the design frame: the display
// fitting letterboxes the view without changing what it shows, so the same move frames the
// picture the same way at every window size. As with ObjMoveCtrl, the frame's step is multiplied by 4 and a smoothing
// time at or below 0.01 ends the move at its next frame. Sits on the main camera (with its Camera); started by the
// director's camera step. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class Camera;
class GameObject;
}  // namespace koma::engine

namespace koma::game {

// Stops any move of the camera on `cameraObject` and puts it at once at `position` (its depth
// kept) with the orthographic size `size`, which the cameras on its children take too: they
// draw the stage's layers, and one left at another size would show its layer zoomed.
void PlaceCameraAt(engine::GameObject& cameraObject, engine::Vec2 position, float size);

class CameraMoveCtrl : public engine::Component {
  KOMA_COMPONENT(CameraMoveCtrl)

 public:
  engine::Vec2 endLocPos{0, 0};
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
  void EndMove(engine::Camera& camera);
};

}  // namespace koma::game
