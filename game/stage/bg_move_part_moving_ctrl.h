// BGMovePartMovingCtrl: scrolls a background part sideways at a constant speed and wraps it
// round at a border: moving right, once its local x is beyond borderPos (1920, the design
// width) it jumps to -borderPos; moving left, to +borderPos. Each wrap also resets its y and
// depth to 0. A picture three design widths wide that repeats every 1920 units therefore
// scrolls without a seam.
//
// The motion itself is the 2D body on the same object (engine::Rigidbody2D, which should have
// gravityScale 0): its velocity is set here in world units per second, so a speed of 2 under
// the stage canvas (scaled 1/72) crosses 144 design units a second. Every SetBGMovePart puts
// the part back at the local origin.
//
// A slow scroll (at most kSlowDrift design units a second) is ambient motion like a
// character's breathing: the part's picture is marked as slow idle motion, which the window
// may present at its idle frame rate.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class BGMovePartMovingCtrl : public engine::Component {
  KOMA_COMPONENT(BGMovePartMovingCtrl)

 public:
  static constexpr float kSlowDrift = 48;  // design units a second: under one a frame at 60

  float borderPos = 1920;
  float defaultVelo = 2;
  bool isDirectRight = true;
  bool isPlay = false;

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  void SetBGMovePart(bool playEn, bool moveDirectSet, float veloSet);

 private:
  void SetVelocity(float x);
  // Marks the part's picture as slow idle motion while it drifts slowly.
  void MarkSlowDrift();
};

}  // namespace koma::game
