// CameraShakeCtrl: the jitter, its magnified view, its die-away and the restore.
#include "game/stage/camera_shake_ctrl.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace koma::game {
namespace {

constexpr float kOver = 0.0001f;
// The share of a shake's time, at its end, over which its amplitude dies away to nothing.
constexpr float kDieAwayShare = 0.5f;
// The most a shake magnifies the view: an amplitude of half the view or more shows some edge.
constexpr float kMostZoom = 2;

// The camera on `object` and those on its children (the layer cameras) magnify by `zoom`.
void ZoomCameras(engine::GameObject& object, float zoom) {
  if (auto* camera = object.GetComponent<engine::Camera>()) camera->zoom = zoom;
  for (const auto& child : object.children())
    if (auto* camera = child->GetComponent<engine::Camera>()) camera->zoom = zoom;
}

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
    fullDuration_ = durationSet;
    shakeAmplitude = amplitudeSet;
    decreaseFactor = decFactor;
    shaken_ = false;
    return;
  }
  shakeDuration = 0;
  ZoomCameras(gameObject(), 1);
  const engine::Vec3& p = gameObject().localPosition;
  // Only the shake's own offset is taken back: a camera placed elsewhere since stays there.
  if (wasShaking && shaken_ && p.x == movingPos.x && p.y == movingPos.y) Restore();
}

float CameraShakeCtrl::AmplitudeNow() const {
  const float dieAway = fullDuration_ * kDieAwayShare;
  if (!(dieAway > 0)) return shakeAmplitude;
  return shakeAmplitude * std::clamp(shakeDuration / dieAway, 0.0f, 1.0f);
}

float CameraShakeCtrl::ZoomFor(float amplitude) const {
  const auto* camera = gameObject().GetComponent<engine::Camera>();
  const float size = camera ? camera->orthographicSize : 0;
  if (!(size > 0) || !(amplitude > 0)) return 1;
  const float kept = size - amplitude;  // the half height the shaken view may show
  return kept > size / kMostZoom ? size / kept : kMostZoom;
}

void CameraShakeCtrl::Update() {
  if (!camShakeEn) return;
  if (shakeDuration <= kOver) {
    camShakeEn = false;
    shakeDuration = 0;
    Restore();
    return;
  }
  // The view is magnified just enough that an offset of the amplitude, in any direction, shows
  // only what the resting view shows: the stage's edges stay out of sight.
  const float amplitude = AmplitudeNow();
  ZoomCameras(gameObject(), ZoomFor(amplitude));
  movingPos = originalPos + engine().random.InsideUnitSphere() * amplitude;
  engine::Vec3& p = gameObject().localPosition;
  p = {movingPos.x, movingPos.y, p.z};
  shaken_ = true;
  shakeDuration -= static_cast<float>(engine().time.deltaTime) * decreaseFactor;
}

void CameraShakeCtrl::Restore() {
  gameObject().localPosition = originalPos;
  ZoomCameras(gameObject(), 1);
  shaken_ = false;
}

}  // namespace koma::game
