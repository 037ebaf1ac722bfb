// CameraShakeCtrl: the jitter, its run-down and the restore.
#include "game/stage/camera_shake_ctrl.h"

#include "engine/core/engine.h"

namespace koma::game {
namespace {

constexpr float kOver = 0.0001f;

}  // namespace

void CameraShakeCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("shakeDuration", shakeDuration);
  v.Field("shakeAmplitude", shakeAmplitude);
  v.Field("decreaseFactor", decreaseFactor);
  v.Field("movingPos", movingPos);
  v.Field("originalPos", originalPos);
  v.Field("camShakeEn", camShakeEn);
}

void CameraShakeCtrl::CameraShake(bool isEnable, float durationSet, float amplitudeSet, float decFactor) {
  const bool wasShaking = camShakeEn;
  camShakeEn = isEnable;
  if (isEnable) {
    originalPos = gameObject().localPosition;
    shakeDuration = durationSet;
    shakeAmplitude = amplitudeSet;
    decreaseFactor = decFactor;
    shaken_ = false;
    return;
  }
  shakeDuration = 0;
  const engine::Vec3& p = gameObject().localPosition;
  // Only the shake's own offset is taken back: a camera placed elsewhere since stays there.
  if (wasShaking && shaken_ && p.x == movingPos.x && p.y == movingPos.y) Restore();
}

void CameraShakeCtrl::Update() {
  if (!camShakeEn) return;
  if (shakeDuration <= kOver) {
    camShakeEn = false;
    shakeDuration = 0;
    Restore();
    return;
  }
  movingPos = originalPos + engine().random.InsideUnitSphere() * shakeAmplitude;
  engine::Vec3& p = gameObject().localPosition;
  p = {movingPos.x, movingPos.y, p.z};
  shaken_ = true;
  shakeDuration -= static_cast<float>(engine().time.deltaTime) * decreaseFactor;
}

void CameraShakeCtrl::Restore() {
  gameObject().localPosition = originalPos;
  shaken_ = false;
}

}  // namespace koma::game
