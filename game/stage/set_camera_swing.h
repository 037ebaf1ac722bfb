// SetCameraSwing: keeps a camera trembling for good by restarting a shake that never runs down
// (radius swingAmp, factor 0) on its first frame and then every swingDuration seconds, each
// time re-based on the position of that moment. Needs a CameraShakeCtrl on the same object;
// without one it does nothing.
#pragma once

#include "engine/core/component.h"

namespace koma::game {

class SetCameraSwing : public engine::Component {
  KOMA_COMPONENT(SetCameraSwing)

 public:
  float swingAmp = 0.1f;
  float swingDuration = 20;
  float timeRec = 0;  // seconds since the last restart

  void Start() override { timeRec = 0; }
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace koma::game
