// Animator: the animation state machine component. It plays an animator asset (layers of
// states holding clips, docs/animator-format.md) onto the named float parameters of a target
// (AnimatedParameters, normally another component on the same object) and calls the state
// behaviours that the game registered (state_behaviour.h).
//
// Per step, for each layer in order: the playing states' times advance; a cross-fade under
// way moves on (or, when none is, the current state's transitions are tried, at most one
// firing); the layer's values are written to the target, each layer overriding the ones
// before it by its weight; then the behaviours of every layer are called. A layer writes only
// the parameters that its playing states animate; during a cross-fade a parameter that one of
// the two sides lacks blends from or to the target's default value.
//
// The frame's step runs in Update, so components that set parameters in LateUpdate override
// the animation of that frame. A disabled animator (or one on an inactive object) does not
// step; Evaluate steps it on request all the same ("put into a state and evaluate with zero
// time"). The animator's state survives being disabled.
//
// Cross-fade lengths are normalised: k blends over k times the clip length of the state being
// left (0, or a state without a clip, switches at once). A cross-fade to the state the layer is
// already in (or already fading to) does nothing. A state name the layer lacks changes nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animated_parameters.h"
#include "engine/anim/animator_asset.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"

namespace koma::engine {

class Animator : public Component {
  KOMA_COMPONENT(Animator)

 public:
  std::string asset;  // path of the animator asset, loaded when the component wakes

  Animator();
  ~Animator() override;

  void Awake() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override;
  void ReportState(FieldVisitor& v) override;

  // Replaces the asset (from text: false with `error` naming `source` when it is not valid).
  bool LoadAsset(std::string_view text, std::string_view source, std::string* error);
  void SetAsset(std::shared_ptr<const AnimatorAsset> animatorAsset);
  bool hasAsset() const { return asset_ != nullptr; }
  // The target to animate; null (the default) means the first AnimatedParameters component of
  // this object, looked up at each step.
  void SetTarget(AnimatedParameters* target) { explicitTarget_ = target; }

  // `layer` -1: the first layer that has the state. Both return false, changing nothing, when
  // there is no such state (or layer).
  bool Play(std::string_view state, int layer = -1);  // at once, from the state's start
  bool CrossFade(std::string_view state, float normalizedDuration, int layer = -1);
  // One step of `deltaSeconds` (0: write the current pose and run the behaviours).
  void Evaluate(float deltaSeconds);

  // Unknown names: SetBool does nothing, GetBool is false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  int layerCount() const;
  int LayerIndex(std::string_view name) const;  // -1 when absent
  // Whether the layer's current state holds a clip, and that clip's length (0 when none).
  bool IsPlaying(int layer) const;
  float CurrentClipLength(int layer) const;
  std::string_view CurrentStateName(int layer) const;  // empty for a bad layer
  float NormalizedTime(int layer) const;               // of the current state
  bool IsInTransition(int layer) const;
  float TransitionWeight(int layer) const;  // of the current state: 1 when no cross-fade is under way

  // The instance of behaviour type T, or null.
  template <class T>
  T* GetBehaviour() {
    MakeBehaviours();
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

 private:
  struct Playing {
    int state = -1;
    float time = 0;        // seconds in the state, speed applied
    bool entered = false;  // OnStateEnter has been called
  };
  // The run of one layer: what plays, the cross-fade, and buffers reused every step.
  struct LayerRun {
    Playing current;
    Playing from;  // the state being left, when it still plays
    bool fading = false;
    bool fromSnapshot = false;  // a cross-fade that interrupted another blends from a still pose
    float fadeElapsed = 0, fadeDuration = 0;
    unsigned generation = 0;           // moves whenever the current state changes
    std::vector<std::string> slotIds;  // the parameters the layer animates
    std::vector<int> slotTargets;      // their index on the target, -1 absent
    std::vector<float> defaults;       // their default values on the target (0 when absent)
    std::vector<std::vector<std::pair<int, const AnimCurve*>>> stateCurves;  // (slot, curve) per state
    std::vector<float> values, fromValues, output, snapshot;
    std::vector<uint8_t> animated, fromAnimated, outputAnimated, snapshotAnimated;
  };

  AnimatedParameters* FindTarget() const;
  void BindTarget(AnimatedParameters* target);
  void MakeBehaviours();
  void BuildLayers();
  bool FindState(std::string_view state, int& layer, int& index) const;
  float ClipLength(int layer, int state) const;
  float Normalized(int layer, const Playing& playing) const;
  void StartState(int layer, int state, float seconds);
  void StepLayer(int layer, float deltaSeconds);
  void TryTransitions(int layer, float before, float after);
  void Sample(int layer, const Playing& playing, std::vector<float>& values, std::vector<uint8_t>& animated);
  void Mix(int layer);
  void Write(int layer);
  void RunBehaviours(int layer);

  std::shared_ptr<const AnimatorAsset> asset_;
  std::vector<LayerRun> layers_;
  std::vector<bool> bools_;
  std::vector<std::unique_ptr<StateBehaviour>> behaviours_;  // per asset behaviour name
  bool behavioursMade_ = false;
  AnimatedParameters* explicitTarget_ = nullptr;
  AnimatedParameters* boundTarget_ = nullptr;
  uint64_t boundVersion_ = 0;
};

}  // namespace koma::engine
