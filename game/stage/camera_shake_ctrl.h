// CameraShakeCtrl: jitters its object (the main camera) around the position it had when the
// shake started, for a time that runs down at a chosen rate, then puts it back exactly there.
//
// Each frame of a shake the local x and y become originalPos plus a random point inside a
// ball of radius the amplitude of that frame (the engine's seeded random numbers, so runs
// repeat); z is left alone. The amplitude is shakeAmplitude until the last half of the shake's
// time, over which it dies away to nothing, so a shake settles instead of stopping dead.
// shakeDuration runs down by the frame time × decreaseFactor, so a shake of duration d with
// factor f lasts d / f seconds, and one with factor 0 never ends by itself (nor dies away).
// Starting a shake during a shake re-bases it on the current, already shaken position.
//
// While it shakes, the camera and the cameras on its children (the layer cameras) magnify the
// view (Camera::zoom) so that an offset of the frame's amplitude shows nothing beyond what the
// resting view shows: the stage's edges never come into sight. The zoom follows the amplitude
// and the camera's size of each frame, and is 1 again when the shake ends or stops.
//
// Stopping a shake (CameraShake with isEnable false) puts the camera back at originalPos as the
// end of a shake does, unless something else has moved the camera since the last shaken frame:
// then the camera is left where that put it. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::game {

class CameraShakeCtrl : public engine::Component {
  KOMA_COMPONENT(CameraShakeCtrl)

 public:
  float shakeDuration = 0;
  float shakeAmplitude = 0.7f;
  float decreaseFactor = 1;
  engine::Vec3 movingPos{0, 0, 0};
  engine::Vec3 originalPos{0, 0, 0};
  bool camShakeEn = false;

  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

  void CameraShake(bool isEnable, float durationSet, float amplitudeSet, float decFactor);

 private:
  void Restore();
  // The jitter's radius now: shakeAmplitude, dying away over the shake's last half.
  float AmplitudeNow() const;
  // How much the view is magnified for a jitter of radius `amplitude` to stay inside it.
  float ZoomFor(float amplitude) const;

  bool shaken_ = false;     // a shaken frame has placed the camera at movingPos
  float fullDuration_ = 0;  // the shakeDuration the shake started with
};

}  // namespace koma::game
