// L2DFadeCtrl: the eased opacity of a character and the activation thresholds.
#include "game/characters/l2d_fade_ctrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/stage/smoothing_step.h"

namespace koma::game {
namespace {

// Eases a light and an opacity independently and writes both into one material colour. SetLight
// and SetL2DFade set up a change, and Update then advances the light first and the opacity second.
// While a fade runs, Update also has the parent's L2DModelCtrl switch models on or off, judging by
// both the current opacity and its target.
constexpr float kSameAlpha = 0.0001f;   // closer than this, a fade has nothing to do
constexpr float kHiddenAlpha = 0.01f;   // below this a hiding character's models go
constexpr float kHideTarget = 0.0001f;  // a target below this hides
constexpr float kShowTarget = 0.5f;     // a target above this shows the pose model

}  // namespace

void L2DFadeCtrl::Start() { L2DM_Chara = gameObject().parent(); }

engine::MeshRenderer* L2DFadeCtrl::Renderer() {
  // Kept once found; while there is none, each call looks again.
  if (!renderer_) renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
  return renderer_;
}

void L2DFadeCtrl::SetMaterialAlpha(float alpha) {
  if (auto* renderer = Renderer()) renderer->materialColor = {light_.r, light_.g, light_.b, alpha};
}

void L2DFadeCtrl::SetLight(LightSource source, engine::Color light, float seconds) {
  sourceLights_[static_cast<int>(source)] = light;
  // Starting from the light shown now lets a new request interrupt a change without a jump.
  lightFrom_ = light_;
  lightTo_ = sourceLights_[0] * sourceLights_[1];
  lightTime_ = 0;
  lightLength_ = std::max(0.0f, seconds);
  // With a length of 0 this already lands on the target.
  StepLight(0);
}

void L2DFadeCtrl::StepLight(float seconds) {
  if (light_ == lightTo_) return;
  lightTime_ += seconds;
  const float t = lightLength_ > 0 ? std::min(1.0f, lightTime_ / lightLength_) : 1.0f;
  auto mix = [t](float from, float to) { return from + (to - from) * t; };
  // The target is copied at the end, not mixed, so rounding cannot keep the equality test above
  // from ending the change.
  light_ = t >= 1 ? lightTo_
                  : engine::Color{mix(lightFrom_.r, lightTo_.r), mix(lightFrom_.g, lightTo_.g),
                                  mix(lightFrom_.b, lightTo_.b), 1};
  // Alpha is read back from the material, so a light change keeps the opacity last shown.
  if (auto* renderer = Renderer()) SetMaterialAlpha(renderer->materialColor.a);
}

void L2DFadeCtrl::SetL2DFade(float startAlpha, float endAlpha, float fadeTime) {
  if (std::abs(endAlpha - startAlpha) <= kSameAlpha) return;
  fadeEn = true;
  refAlphaValue = startAlpha;
  refFadeTimeVelo = 0;
  endAlphaValue = endAlpha;
  fadeTimeVelo = fadeTime;
  SetMaterialAlpha(startAlpha);
}

void L2DFadeCtrl::Update() {
  StepLight(static_cast<float>(engine().time.deltaTime));
  if (!fadeEn) return;
  if (std::abs(refAlphaValue - endAlphaValue) < kSameAlpha) fadeEn = false;  // this step still runs
  if (fadeTimeVelo > 0) {
    refAlphaValue = SmoothingStep(refAlphaValue, endAlphaValue, refFadeTimeVelo, fadeTimeVelo * 0.5f,
                                  std::numeric_limits<float>::infinity(), static_cast<float>(engine().time.deltaTime));
  } else {
    // The closeness test ran before this jump, so fadeEn stays set until the next Update.
    refAlphaValue = endAlphaValue;
  }
  SetMaterialAlpha(refAlphaValue);
  auto* chara = L2DM_Chara ? L2DM_Chara->GetComponent<L2DModelCtrl>() : nullptr;
  if (!chara) return;
  // The target is tested too because a fade in from 0 also starts below 0.01 and must not hide the
  // models.
  if (refAlphaValue < kHiddenAlpha && endAlphaValue < kHideTarget) chara->SetL2DActive(false);
  if (refAlphaValue > 0 && endAlphaValue > kShowTarget) chara->SetL2DActive(true);
}

void L2DFadeCtrl::Reflect(engine::FieldVisitor& v) {
  v.Field("endAlphaValue", endAlphaValue);
  v.Field("refAlphaValue", refAlphaValue);
  v.Field("fadeTimeVelo", fadeTimeVelo);
  v.Field("refFadeTimeVelo", refFadeTimeVelo);
  v.Field("fadeEn", fadeEn);
}

void L2DFadeCtrl::ReportState(engine::FieldVisitor& v) {
  engine::Color light = light_;
  v.Field("light", light);
}

}  // namespace koma::game
