// L2DFadeCtrl: the opacity of one character. It sits on the character's display object, eases
// the opacity towards a target with a critically damped smoothing step and shows it as the
// material colour (1, 1, 1, opacity) of the display object's MeshRenderer, which tints every
// pose model drawn through that object.
//
// As the opacity crosses its thresholds it has the character root's L2DModelCtrl activate the
// shown pose model (opacity above 0 with a target above 0.5) or deactivate them all (opacity
// below 0.01 with a target below 0.0001). A fade stops within 0.0001 of its target, leaving the
// last computed value on the material.
//
// The material's colour channels are the scene's light on the character (scene_light.h): the
// background's light times the weather's, eased linearly towards a new light over the time
// SetLight gives, so the opacity and the light
// change independently.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace koma::engine {
class GameObject;
class MeshRenderer;
}  // namespace koma::engine

namespace koma::game {

class L2DFadeCtrl : public engine::Component {
  KOMA_COMPONENT(L2DFadeCtrl)

 public:
  float endAlphaValue = 1;                   // target opacity
  float refAlphaValue = 1;                   // current opacity
  float fadeTimeVelo = 0;                    // fade time of the last SetL2DFade, seconds
  float refFadeTimeVelo = 0;                 // smoothing velocity of the opacity, carried between frames
  bool fadeEn = false;                       // a fade is under way
  engine::GameObject* L2DM_Chara = nullptr;  // the character root, the parent at start

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;
  void ReportState(engine::FieldVisitor& v) override;  // the light

  // Starts a fade from `startAlpha` (shown at once) to `endAlpha`; a request whose two values
  // lie within 0.0001 of each other changes nothing (a fade under way goes on).
  void SetL2DFade(float startAlpha, float endAlpha, float fadeTime);
  bool IsFading() const { return fadeEn; }

  // Shows `alpha` as the display object's material colour.
  void SetMaterialAlpha(float alpha);
  enum class LightSource { kBackground, kWeather };
  // Eases the light towards `source` giving `light` over `seconds` (0: at once).
  void SetLight(LightSource source, engine::Color light, float seconds);

 private:
  void StepLight(float seconds);

  engine::MeshRenderer* Renderer();
  engine::MeshRenderer* renderer_ = nullptr;
  engine::Color light_{1, 1, 1, 1};  // the scene's light on the character now (alpha unused)
  engine::Color lightFrom_{1, 1, 1, 1}, lightTo_{1, 1, 1, 1};
  engine::Color sourceLights_[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};  // by LightSource
  float lightTime_ = 0, lightLength_ = 0;                         // seconds into the light's change, and its length
};

}  // namespace koma::game
