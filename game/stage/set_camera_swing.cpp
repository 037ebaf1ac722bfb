// SetCameraSwing: the restarted endless shake.
#include "game/stage/set_camera_swing.h"

#include "engine/core/engine.h"
#include "game/stage/camera_shake_ctrl.h"

namespace koma::game {

void SetCameraSwing::Reflect(engine::FieldVisitor& v) {
  v.Field("swingAmp", swingAmp);
  v.Field("swingDuration", swingDuration);
  v.Field("timeRec", timeRec);
}

void SetCameraSwing::Update() {
  // timeRec is set to exactly 0 by Start and by the reset below, so this small threshold picks out
  // the frame that has to restart the shake.
  if (timeRec < 0.0001f)
    if (auto* shake = gameObject().GetComponent<CameraShakeCtrl>())
      shake->CameraShake(true, swingDuration, swingAmp, 0);
  // The reset frame adds no time, and the shake restarts in the next Update.
  if (timeRec > swingDuration) timeRec = 0;
  else timeRec += static_cast<float>(engine().time.deltaTime);
}

}  // namespace koma::game
