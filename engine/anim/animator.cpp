// The animation state machine: layer steps, cross-fades, transitions, writing to the target
// and the behaviour calls.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace koma::engine {

// Steps a layered state machine and writes its pose to a target's float parameters. SetAsset
// resets the run state and BuildLayers lays out each layer's slots; Evaluate, which Update calls
// each frame, then binds the target, steps the layers in order and runs the behaviours last.
// StepLayer advances times, moves a fade or tries transitions, and ends in Write, which mixes the
// playing states and sends the result out. StartState is the one place where a running layer
// changes state, so Play, CrossFade and transitions share its fade rules.
Animator::Animator() = default;
Animator::~Animator() = default;

// An asset set before waking is kept, even when a path is also given.
void Animator::Awake() {
  if (asset.empty() || asset_) return;
  const auto file = engine().assets().Resolve(asset, AssetKind::kText);
  const auto text = engine().assets().LoadText(asset);
  // This text stands for a file that could not be loaded; a format fault found by the parser
  // replaces it.
  std::string error = "no such asset \"" + asset + "\"";
  if (!text || !LoadAsset(*text, file ? file->string() : asset, &error))
    std::fprintf(stderr, "koma: Animator on \"%s\": %s\n", gameObject().name().c_str(), error.c_str());
}

void Animator::Update() {
  if (asset_) Evaluate(static_cast<float>(engine().time.deltaTime));
}

void Animator::Reflect(FieldVisitor& v) { v.Field("asset", asset); }

void Animator::ReportState(FieldVisitor& v) {
  std::vector<std::string> states;
  for (int i = 0; i < layerCount(); ++i) states.emplace_back(CurrentStateName(i));
  v.Field("states", states);
  if (!asset_) return;
  for (size_t i = 0; i < bools_.size(); ++i) {
    // Elements of a vector<bool> are proxies, so the visitor gets a real bool, here a copy.
    bool value = bools_[i];
    v.Field(asset_->boolNames[i], value);
  }
}

// Parsing comes first, so a text that is not valid leaves the present asset and its run state
// untouched.
bool Animator::LoadAsset(std::string_view text, std::string_view source, std::string* error) {
  auto parsed = ParseAnimatorAsset(text, source, error);
  if (!parsed) return false;
  SetAsset(std::move(parsed));
  return true;
}

// Needs a non-null asset. Bools return to their defaults and every layer restarts in its default
// state. Behaviours are dropped here and made again on the next Evaluate or GetBehaviour.
void Animator::SetAsset(std::shared_ptr<const AnimatorAsset> animatorAsset) {
  asset_ = std::move(animatorAsset);
  bools_.assign(asset_->boolDefaults.begin(), asset_->boolDefaults.end());
  behaviours_.clear();
  behavioursMade_ = false;
  // The new slots have no target indexes yet; forgetting the target makes the next BindTarget look
  // them up even if the target is the same.
  boundTarget_ = nullptr;
  BuildLayers();
}

// Gives each layer its list of animated parameters (slots) and each state its curves on them.
void Animator::BuildLayers() {
  layers_.assign(asset_->layers.size(), LayerRun{});
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimLayer& def = asset_->layers[i];
    LayerRun& run = layers_[i];
    run.stateCurves.resize(def.states.size());
    for (size_t s = 0; s < def.states.size(); ++s) {
      // The state keeps an empty curve list and so animates nothing.
      if (def.states[s].clip < 0) continue;
      for (const AnimCurve& curve : asset_->clips[def.states[s].clip].curves) {
        // States share a slot for the same parameter. If one state animates x and y and the next y
        // and z, the slots are x 0, y 1, z 2 and the second state's curves go to 1 and 2. The
        // curve pointers lead into the asset, which asset_ keeps alive.
        auto it = std::find(run.slotIds.begin(), run.slotIds.end(), curve.parameter);
        if (it == run.slotIds.end()) it = run.slotIds.insert(run.slotIds.end(), curve.parameter);
        run.stateCurves[s].emplace_back(static_cast<int>(it - run.slotIds.begin()), &curve);
      }
    }
    const size_t slots = run.slotIds.size();
    run.slotTargets.assign(slots, -1);
    run.defaults.assign(slots, 0.0f);
    for (auto* buffer : {&run.values, &run.fromValues, &run.output, &run.snapshot}) buffer->assign(slots, 0.0f);
    for (auto* flags : {&run.animated, &run.fromAnimated, &run.outputAnimated, &run.snapshotAnimated})
      flags->assign(slots, 0);
    // Not yet entered, so the first step calls OnStateEnter for the default state too.
    run.current = {def.defaultState, 0, false};
  }
}

// An explicit target wins without a look at the components. Otherwise the first component that
// implements AnimatedParameters is taken, passing over destroyed ones.
AnimatedParameters* Animator::FindTarget() const {
  if (explicitTarget_) return explicitTarget_;
  for (const auto& c : gameObject().components())
    if (auto* target = dynamic_cast<AnimatedParameters*>(c.get()); target && !c->destroyed()) return target;
  return nullptr;
}

void Animator::BindTarget(AnimatedParameters* target) {
  // Looking up ids is left out while both the target and its layout version are unchanged. With no
  // target before or now, the slots already hold -1.
  if (target == boundTarget_ && (!target || target->parameterLayoutVersion() == boundVersion_)) return;
  boundTarget_ = target;
  boundVersion_ = target ? target->parameterLayoutVersion() : 0;
  for (LayerRun& run : layers_)
    for (size_t k = 0; k < run.slotIds.size(); ++k) {
      run.slotTargets[k] = target ? target->ParameterIndex(run.slotIds[k]) : -1;
      run.defaults[k] = run.slotTargets[k] >= 0 ? target->ParameterDefault(run.slotTargets[k]) : 0.0f;
    }
}

void Animator::MakeBehaviours() {
  if (behavioursMade_ || !asset_) return;
  // Set before the loop, so a missing behaviour is reported once per asset and not at every step.
  behavioursMade_ = true;
  const StateBehaviours& table = StateBehaviours::Of(engine());
  for (const std::string& name : asset_->behaviourNames) {
    // A null result stays in the list, because states refer to behaviours by position.
    behaviours_.push_back(table.Create(name));
    if (!behaviours_.back())
      std::fprintf(stderr,
                   "koma: Animator on \"%s\": no state behaviour \"%s\" is registered; its states run without it\n",
                   gameObject().name().c_str(), name.c_str());
  }
}

// `layer` is both input and output: -1 searches from the first layer up and is replaced by the
// layer found. When nothing is found it keeps its value.
bool Animator::FindState(std::string_view state, int& layer, int& index) const {
  if (!asset_) return false;
  if (layer >= 0) {
    if (layer >= layerCount()) return false;
    index = asset_->layers[layer].FindState(state);
    return index >= 0;
  }
  for (int i = 0; i < layerCount(); ++i)
    if ((index = asset_->layers[i].FindState(state)) >= 0) {
      layer = i;
      return true;
    }
  return false;
}

// A length of 0 can stand for "no clip", as the parser refuses clips whose length is not above 0.
float Animator::ClipLength(int layer, int state) const {
  const int clip = asset_->layers[layer].states[state].clip;
  return clip < 0 ? 0.0f : asset_->clips[clip].length;
}

// A state without a clip counts as having played to its end.
float Animator::Normalized(int layer, const Playing& playing) const {
  // The result is not wrapped or capped: 2.5 s in a looping clip of 1 s gives 2.5, which lets
  // TryTransitions tell one cycle from the next.
  const float length = ClipLength(layer, playing.state);
  return length > 0 ? playing.time / length : 1.0f;
}

// Restarts the state even when the layer is already in it, where CrossFade would leave it running.
bool Animator::Play(std::string_view state, int layer) {
  int index = -1;
  if (!FindState(state, layer, index)) return false;
  StartState(layer, index, 0);
  return true;
}

bool Animator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
  int index = -1;
  if (!FindState(state, layer, index)) return false;
  // The length is scaled by the clip being left: 0.25 on a clip of 2 s fades over 0.5 s. A
  // negative duration counts as 0.
  if (layers_[layer].current.state != index)
    StartState(layer, index, std::max(0.0f, normalizedDuration) * ClipLength(layer, layers_[layer].current.state));
  return true;
}

// Makes `state` the layer's current one, blending over `seconds` from what plays now.
void Animator::StartState(int layer, int state, float seconds) {
  LayerRun& run = layers_[layer];
  if (seconds > 0) {
    if (run.fading) {
      // This must come before `current` is replaced, since the mix reads both sides of the old
      // fade.
      Mix(layer);  // the blend as it stands becomes a still pose to leave from
      run.snapshot = run.output;
      run.snapshotAnimated = run.outputAnimated;
      run.fromSnapshot = true;
    } else {
      // The state being left is copied whole, so it goes on from its present time.
      run.from = run.current;
      run.fromSnapshot = false;
    }
    run.fading = true;
    run.fadeElapsed = 0;
    run.fadeDuration = seconds;
  } else {
    run.fading = false;
  }
  // The entered flag starts false, so OnStateEnter waits for the next RunBehaviours. A state
  // replaced before then never gets the call.
  run.current = {state, 0, false};
  ++run.generation;
}

// All layers are stepped and written before the first behaviour runs, so behaviours see the
// finished pose of the step. Binding comes first because writing needs the slots' target indexes
// and defaults.
void Animator::Evaluate(float deltaSeconds) {
  if (!asset_) return;
  BindTarget(FindTarget());
  MakeBehaviours();
  const float dt = std::max(0.0f, deltaSeconds);
  for (int i = 0; i < layerCount(); ++i) StepLayer(i, dt);
  for (int i = 0; i < layerCount(); ++i) RunBehaviours(i);
}

void Animator::StepLayer(int layer, float dt) {
  LayerRun& run = layers_[layer];
  const auto& states = asset_->layers[layer].states;
  // Taken before the time advances: a looping exit time is found by comparing the two ends of the
  // step.
  const float before = Normalized(layer, run.current);
  run.current.time += dt * states[run.current.state].speed;
  if (run.fading) {
    if (!run.fromSnapshot) run.from.time += dt * states[run.from.state].speed;
    run.fadeElapsed += dt;
    // The step that ends a fade tries no transitions; they are tried from the next step on.
    if (run.fadeElapsed >= run.fadeDuration) run.fading = false;
  } else {
    TryTransitions(layer, before, Normalized(layer, run.current));
  }
  // A fade started in this step has a weight of 0, so the old pose is written once more; a switch
  // without a fade shows the new state's start at once.
  Write(layer);
}

// Fires the first transition of the current state whose conditions hold and whose exit time
// has come: on a looping clip each time a cycle passes the exit time, on any other clip from
// the moment it is reached.
void Animator::TryTransitions(int layer, float before, float after) {
  const AnimState& state = asset_->layers[layer].states[layers_[layer].current.state];
  const bool looping = state.clip >= 0 && asset_->clips[state.clip].loop;
  // The listed order is the priority. Bools are only read here, so one that fired a transition
  // stays set until SetBool changes it.
  for (const AnimTransition& t : state.transitions) {
    const bool conditionsHold = std::all_of(t.conditions.begin(), t.conditions.end(),
                                            [&](const BoolCondition& c) { return bools_[c.parameter] == c.value; });
    if (!conditionsHold) continue;
    if (t.exitTime) {
      const float e = *t.exitTime;
      // With exit time 0.8, a step from 1.7 to 1.9 is due, as the floor goes from 0 to 1. The
      // second test keeps exit times above 1 from firing early: with 1.5, a step from 0.4 to 0.6
      // also raises the floor, from -2 to -1.
      const bool due = looping ? std::floor(after - e) > std::floor(before - e) && after >= e : after >= e;
      if (!due) continue;
    }
    StartState(layer, t.target, t.duration * ClipLength(layer, layers_[layer].current.state));
    return;
  }
}

void Animator::Sample(int layer, const Playing& playing, std::vector<float>& values, std::vector<uint8_t>& animated) {
  const LayerRun& run = layers_[layer];
  // Slots the state does not animate hold the target's default, which is what a fade then blends
  // from or to.
  std::copy(run.defaults.begin(), run.defaults.end(), values.begin());
  std::fill(animated.begin(), animated.end(), 0);
  const int clip = asset_->layers[layer].states[playing.state].clip;
  if (clip < 0) return;
  const AnimClip& c = asset_->clips[clip];
  // In a clip of 1 s, a time of 2.5 s samples 0.5 s when looping and holds the end at 1 s when
  // not.
  const float time = c.loop ? std::fmod(playing.time, c.length) : std::min(playing.time, c.length);
  for (const auto& [slot, curve] : run.stateCurves[playing.state]) {
    values[slot] = curve->Sample(time);
    animated[slot] = 1;
  }
}

// The layer's values now, into `output`: the current state, blended with the one being left.
void Animator::Mix(int layer) {
  LayerRun& run = layers_[layer];
  Sample(layer, run.current, run.values, run.animated);
  if (!run.fading) {
    run.output = run.values;
    run.outputAnimated = run.animated;
    return;
  }
  // A snapshot is a still pose and needs no sampling; only a state that still plays does.
  if (!run.fromSnapshot) Sample(layer, run.from, run.fromValues, run.fromAnimated);
  const auto& src = run.fromSnapshot ? run.snapshot : run.fromValues;
  const auto& srcAnimated = run.fromSnapshot ? run.snapshotAnimated : run.fromAnimated;
  const float w = TransitionWeight(layer);
  for (size_t k = 0; k < run.output.size(); ++k) {
    // Leaving 10 for 20 at a weight of 0.25 gives 12.5.
    run.output[k] = src[k] + (run.values[k] - src[k]) * w;
    // One side animating the parameter is enough for it to be written during the fade.
    run.outputAnimated[k] = run.animated[k] | srcAnimated[k];
  }
}

void Animator::Write(int layer) {
  Mix(layer);
  if (!boundTarget_) return;
  const LayerRun& run = layers_[layer];
  const float weight = asset_->layers[layer].weight;
  for (size_t k = 0; k < run.output.size(); ++k) {
    const int target = run.slotTargets[k];
    if (target < 0 || !run.outputAnimated[k]) continue;
    // Lower layers have already written in this step, so this reads their result; for the lowest
    // layer it is what the target held before. With 10 below, an output of 20 and a weight of 0.4,
    // 14 is written. Full weight needs no read.
    const float below = weight < 1 ? boundTarget_->ParameterValue(target) : 0.0f;
    boundTarget_->SetParameterValue(target, weight < 1 ? below + (run.output[k] - below) * weight : run.output[k]);
  }
}

void Animator::RunBehaviours(int layer) {
  LayerRun& run = layers_[layer];
  const auto& states = asset_->layers[layer].states;
  auto info = [&](const Playing& p) {
    return AnimatorStateInfo{states[p.state].name, layer, Normalized(layer, p), ClipLength(layer, p.state)};
  };
  // What to call is fixed before the first call: a behaviour may redirect the layer, and the
  // calls still due for the layer are then dropped.
  const unsigned generation = run.generation;
  const bool enter = !run.current.entered;
  run.current.entered = true;
  const bool fromPlays = run.fading && !run.fromSnapshot;
  // Copies, because a behaviour that calls Play or CrossFade overwrites the run's own entries
  // during the calls.
  const Playing current = run.current, from = run.from;
  auto call = [&](const Playing& p, bool isEnter) {
    for (int b : states[p.state].behaviours) {
      // Checked before each behaviour, so a redirect also stops the remaining behaviours of the
      // same state.
      if (run.generation != generation) return;
      if (StateBehaviour* behaviour = behaviours_[b].get()) {
        if (isEnter) behaviour->OnStateEnter(*this, info(p));
        else behaviour->OnStateUpdate(*this, info(p));
      }
    }
  };
  // A newly entered state gets its enter call and its first update in the same step, with the
  // update of the state being left in between.
  if (enter) call(current, true);
  if (fromPlays) call(from, false);
  call(current, false);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!asset_) return;
  auto it = std::find(asset_->boolNames.begin(), asset_->boolNames.end(), name);
  if (it != asset_->boolNames.end()) bools_[it - asset_->boolNames.begin()] = value;
}

bool Animator::GetBool(std::string_view name) const {
  if (!asset_) return false;
  auto it = std::find(asset_->boolNames.begin(), asset_->boolNames.end(), name);
  return it != asset_->boolNames.end() && bools_[it - asset_->boolNames.begin()];
}

// Zero until an asset is set, so the range checks on a layer also protect the accesses to asset_.
int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::LayerIndex(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (asset_->layers[i].name == name) return i;
  return -1;
}

// Tells only that a clip is there: it stays true after a clip that does not loop has reached its
// end.
bool Animator::IsPlaying(int layer) const {
  return layer >= 0 && layer < layerCount() && asset_->layers[layer].states[layers_[layer].current.state].clip >= 0;
}

float Animator::CurrentClipLength(int layer) const {
  return IsPlaying(layer) ? ClipLength(layer, layers_[layer].current.state) : 0.0f;
}

// The view points into the asset and holds only as long as that asset lives.
std::string_view Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return asset_->layers[layer].states[layers_[layer].current.state].name;
}

float Animator::NormalizedTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? Normalized(layer, layers_[layer].current) : 0.0f;
}

bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < layerCount() && layers_[layer].fading; }

float Animator::TransitionWeight(int layer) const {
  if (!IsInTransition(layer)) return 1.0f;
  const LayerRun& run = layers_[layer];
  // The division is sound because StartState begins a fade only for a length above 0.
  return std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f);
}

}  // namespace koma::engine
