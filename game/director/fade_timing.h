// FadeTiming: the factors the element steps scale their fade and motion times by, and the fade
// time of the moving shade's colour layer. Plain values: the director's data model reports
// them, and a scene file may set them.
#pragma once

namespace koma::game {

struct FadeTiming {
  float timeScaleFactorForFade = 1;
  float timeScaleFactorForBGFixFade = 0.75f;
  float timeScaleFactorForNonBGFixFade = 0.5f;
  float timeFactor = 1;
  float fadeOutTime = 0;

  // The fixed time of a picture's cross-fade (background, CG).
  float FixedCrossFadeTime() const { return timeScaleFactorForFade * timeScaleFactorForBGFixFade * timeFactor; }
  // The fixed time of an element's fade in or out (decorative object, moving shade, CG).
  float FixedElementFadeTime() const { return timeScaleFactorForFade * timeScaleFactorForNonBGFixFade * timeFactor; }
  // A shade's fade over the record's own time `fintime`.
  float ShadeFadeTime(float fintime) const { return timeScaleFactorForFade * timeFactor * fintime; }
};

}  // namespace koma::game
