// Animator assets from JSON: clips, bool parameters, layers, states and transitions, with
// every reference checked and resolved to an index.
#include "engine/anim/animator_asset.h"

#include <algorithm>

#include "engine/anim/json_reader.h"
#include "engine/core/enum_names.h"

namespace koma::engine {
namespace {

using nlohmann::json;

// Turns animator JSON into an AnimatorAsset in which names are resolved to list indexes, and
// samples its curves. ParseAnimatorAsset parses the text and hands the root to an AssetReader,
// which reads bool parameters and clips before the layers that refer to them. Each reader passes
// its place in the document down and throws JsonFormatError with it; ParseAnimatorAsset catches
// that, so a caller gets a whole asset or null. The checks made here are what AnimCurve::Sample
// and the animator's divisions rely on.
constexpr auto kEaseNames = MakeEnumNames<CurveEase>({{CurveEase::kLinear, "linear"}, {CurveEase::kSmooth, "smooth"}});

// Only the object form of a curve comes here; without an "ease" member it is linear.
CurveEase ReadEase(const json& curve, const std::string& where) {
  const std::string name = ReadString(curve, "ease", where, "linear");
  if (auto ease = kEaseNames.FromName(name)) return *ease;
  throw JsonFormatError(JsonPlace(where, "ease"), "unknown ease \"" + name + "\" (linear or smooth)");
}

// Gives at least one key, in rising time order and within the clip, both ends included. For a clip
// of 2 s, [[0, 10], [2, 30]] passes, while a key at 2.5 is refused.
std::vector<AnimKeyframe> ReadKeys(const json& keys, const std::string& where, float clipLength) {
  RequireArray(keys, where);
  if (keys.empty()) throw JsonFormatError(where, "a curve needs at least one key");
  std::vector<AnimKeyframe> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string place = JsonPlace(where, i);
    const json& key = RequireArray(keys[i], place);
    if (key.size() != 2) throw JsonFormatError(place, "a key is [time, value]");
    AnimKeyframe k{ReadFloat(key[0], place), ReadFloat(key[1], place)};
    // Equal times are refused too: Sample divides by the gap between neighbouring keys.
    if (!out.empty() && k.time <= out.back().time) throw JsonFormatError(place, "key times must increase");
    if (k.time < 0 || k.time > clipLength) throw JsonFormatError(place, "key time lies outside the clip");
    out.push_back(k);
  }
  return out;
}

// A curve is either its list of keys or {"keys": [...], "ease": "smooth"}.
AnimCurve ReadCurve(const std::string& parameter, const json& value, const std::string& where, float clipLength) {
  AnimCurve curve;
  curve.parameter = parameter;
  // The short form has no place for an ease, so the curve keeps the one it was made with.
  if (value.is_array()) {
    curve.keys = ReadKeys(value, where, clipLength);
  } else {
    curve.keys = ReadKeys(RequireMember(value, "keys", where), JsonPlace(where, "keys"), clipLength);
    curve.ease = ReadEase(value, where);
  }
  return curve;
}

AnimClip ReadClip(const std::string& name, const json& value, const std::string& where) {
  AnimClip clip;
  clip.name = name;
  // The length is read before the curves because their key times are checked against it.
  clip.length = ReadFloat(RequireMember(value, "length", where), JsonPlace(where, "length"));
  // The animator divides times by this length and wraps looping clips with it.
  if (clip.length <= 0) throw JsonFormatError(JsonPlace(where, "length"), "a clip's length must be above 0");
  clip.loop = ReadBool(value, "loop", where, false);
  // Curves are optional: a clip without them moves nothing, but its length still times exit times
  // and fades.
  if (auto curves = value.find("curves"); curves != value.end()) {
    const std::string place = JsonPlace(where, "curves");
    if (!curves->is_object()) throw JsonFormatError(place, "expected an object of parameter id to keys");
    for (const auto& [parameter, keys] : curves->items())
      clip.curves.push_back(ReadCurve(parameter, keys, JsonPlace(place, parameter.c_str()), clip.length));
  }
  return clip;
}

// Fills a single asset through its member, so one reader serves one document; a second Read would
// add to the same asset.
class AssetReader {
 public:
  std::shared_ptr<AnimatorAsset> Read(const json& root) {
    if (!root.is_object()) throw JsonFormatError("", "an animator is a JSON object");
    // This order matters: states look up clips by name and conditions look up bools, so both lists
    // must be complete before the first layer is read.
    ReadParameters(root);
    ReadClips(root);
    const json& layers = RequireArray(RequireMember(root, "layers", ""), "layers");
    if (layers.empty()) throw JsonFormatError("layers", "an animator needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) asset_->layers.push_back(ReadLayer(layers[i], JsonPlace("layers", i)));
    return asset_;
  }

 private:
  void ReadParameters(const json& root) {
    auto it = root.find("parameters");
    if (it == root.end()) return;
    if (!it->is_object()) throw JsonFormatError("parameters", "expected an object of bool parameter names");
    // Names and defaults are added in pairs, so one index serves both lists. The json type keeps
    // object members sorted by name, so the indexes follow that order and not the file's.
    for (const auto& [name, value] : it->items()) {
      asset_->boolNames.push_back(name);
      asset_->boolDefaults.push_back(ReadBool(value, JsonPlace("parameters", name.c_str())));
    }
  }

  void ReadClips(const json& root) {
    auto it = root.find("clips");
    if (it == root.end()) return;
    if (!it->is_object()) throw JsonFormatError("clips", "expected an object of clip name to clip");
    for (const auto& [name, value] : it->items())
      asset_->clips.push_back(ReadClip(name, value, JsonPlace("clips", name.c_str())));
  }

  AnimLayer ReadLayer(const json& value, const std::string& where) {
    AnimLayer layer;
    layer.name = ReadString(RequireMember(value, "name", where), JsonPlace(where, "name"));
    // A weight out of range is brought into 0 to 1 and not refused: 1.5 becomes 1.
    layer.weight = std::clamp(ReadFloat(value, "weight", where, 1.0f), 0.0f, 1.0f);
    const std::string statesPlace = JsonPlace(where, "states");
    const json& states = RequireArray(RequireMember(value, "states", where), statesPlace);
    if (states.empty()) throw JsonFormatError(statesPlace, "a layer needs at least one state");
    // Names first, so that transitions may lead to states listed after them.
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string place = JsonPlace(statesPlace, i);
      AnimState state;
      state.name = ReadString(RequireMember(states[i], "name", place), JsonPlace(place, "name"));
      // Transitions, Play and CrossFade find states by name, so a name must be unique in its
      // layer. Other layers may use it again.
      if (layer.FindState(state.name) >= 0) throw JsonFormatError(place, "a second state \"" + state.name + "\"");
      layer.states.push_back(std::move(state));
    }
    // The list no longer grows in this pass, so the reference to the state stays valid while the
    // whole layer is searched for transition targets.
    for (size_t i = 0; i < states.size(); ++i) ReadState(states[i], JsonPlace(statesPlace, i), layer, layer.states[i]);
    // Without a "default" member the layer starts in the first state listed.
    const std::string defaultName = ReadString(value, "default", where, layer.states.front().name);
    layer.defaultState = layer.FindState(defaultName);
    if (layer.defaultState < 0) throw JsonFormatError(JsonPlace(where, "default"), "no state \"" + defaultName + "\"");
    return layer;
  }

  // Fills in a state that already has its name. Each member is optional: a state may have no clip
  // and serve only for its behaviours or transitions.
  void ReadState(const json& value, const std::string& where, const AnimLayer& layer, AnimState& state) {
    if (auto it = value.find("clip"); it != value.end()) {
      const std::string name = ReadString(*it, JsonPlace(where, "clip"));
      auto clip =
          std::find_if(asset_->clips.begin(), asset_->clips.end(), [&](const AnimClip& c) { return c.name == name; });
      if (clip == asset_->clips.end()) throw JsonFormatError(JsonPlace(where, "clip"), "no clip \"" + name + "\"");
      state.clip = static_cast<int>(clip - asset_->clips.begin());
    }
    state.speed = ReadFloat(value, "speed", where, 1.0f);
    // Time in a state therefore never runs backwards; a speed of 0 is allowed and holds the pose.
    if (state.speed < 0) throw JsonFormatError(JsonPlace(where, "speed"), "a state's speed cannot be negative");
    if (auto it = value.find("behaviours"); it != value.end()) {
      const std::string place = JsonPlace(where, "behaviours");
      RequireArray(*it, place);
      for (size_t i = 0; i < it->size(); ++i)
        state.behaviours.push_back(BehaviourIndex(ReadString((*it)[i], JsonPlace(place, i))));
    }
    if (auto it = value.find("transitions"); it != value.end()) {
      const std::string place = JsonPlace(where, "transitions");
      RequireArray(*it, place);
      for (size_t i = 0; i < it->size(); ++i)
        state.transitions.push_back(ReadTransition((*it)[i], JsonPlace(place, i), layer));
    }
  }

  AnimTransition ReadTransition(const json& value, const std::string& where, const AnimLayer& layer) {
    AnimTransition transition;
    const std::string to = ReadString(RequireMember(value, "to", where), JsonPlace(where, "to"));
    // The search covers this layer only, as the target is an index into its own states.
    transition.target = layer.FindState(to);
    if (transition.target < 0) throw JsonFormatError(JsonPlace(where, "to"), "no state \"" + to + "\" in this layer");
    // Without this member the exit time stays empty, and the transition depends on its conditions
    // alone.
    if (value.contains("exitTime")) {
      transition.exitTime = ReadFloat(value, "exitTime", where, 1.0f);
      // There is no upper limit: 2.5 means halfway through the third cycle of a looping clip.
      if (*transition.exitTime < 0)
        throw JsonFormatError(JsonPlace(where, "exitTime"), "an exit time cannot be negative");
    }
    // A fraction of the clip being left, not seconds; 0 switches without a fade.
    transition.duration = ReadFloat(value, "duration", where, 0.0f);
    if (transition.duration < 0) throw JsonFormatError(JsonPlace(where, "duration"), "a duration cannot be negative");
    if (auto it = value.find("when"); it != value.end()) {
      const std::string place = JsonPlace(where, "when");
      if (!it->is_object()) throw JsonFormatError(place, "expected an object of bool parameter to value");
      // Every pair becomes a condition and all of them must hold together. A name not listed under
      // "parameters" is an error, so a misspelt one does not go unnoticed.
      for (const auto& [name, wanted] : it->items()) {
        auto found = std::find(asset_->boolNames.begin(), asset_->boolNames.end(), name);
        if (found == asset_->boolNames.end()) throw JsonFormatError(place, "no bool parameter \"" + name + "\"");
        transition.conditions.push_back(
            {static_cast<int>(found - asset_->boolNames.begin()), ReadBool(wanted, JsonPlace(place, name.c_str()))});
      }
    }
    // An empty list of conditions counts as holding, so with no exit time either nothing would
    // delay the transition.
    if (!transition.exitTime && transition.conditions.empty())
      throw JsonFormatError(where, "a transition needs an exit time or a condition, or it would fire at once");
    return transition;
  }

  // Gives each distinct name one index for the whole asset: the names a, b, a give 0, 1, 0. States
  // that share a name thus share one behaviour instance. Whether the name is registered is not
  // checked here; the animator finds that out when it makes the behaviours.
  int BehaviourIndex(const std::string& name) {
    auto& names = asset_->behaviourNames;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
  }

  std::shared_ptr<AnimatorAsset> asset_ = std::make_shared<AnimatorAsset>();
};

// The smooth form keeps 0, 0.5 and 1 where they are and flattens both ends: 0.25 becomes 0.15625.
float Ease(float t, CurveEase ease) { return ease == CurveEase::kSmooth ? t * t * (3 - 2 * t) : t; }

}  // namespace

// Needs at least one key, which ReadKeys ensures. Outside the keys the nearest end value holds, so
// a curve with a single key is constant.
float AnimCurve::Sample(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. The two returns above guarantee that it exists and has
  // a key before it.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKeyframe& k) { return t < k.time; });
  const AnimKeyframe& b = *next;
  const AnimKeyframe& a = *(next - 1);
  const float t = Ease((time - a.time) / (b.time - a.time), ease);
  // From the key (0, 10) to (2, 30), time 0.5 gives t = 0.25 and so 15 when linear, or 13.125 when
  // smooth. Exactly on a key, t is 0 and the value is that key's own.
  return a.value + (b.value - a.value) * t;
}

// Also used while a layer is being read, where it sees the states added so far; this is how
// ReadLayer finds a repeated name.
int AnimLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Null means failure, either in the JSON itself or in the animator format. `error` may be null
// when the caller wants no message for a format fault.
std::shared_ptr<const AnimatorAsset> ParseAnimatorAsset(std::string_view text, std::string_view source,
                                                        std::string* error) {
  auto root = ParseJsonText(text, source, error);
  if (!root) return nullptr;
  try {
    // The reader is a temporary; the shared pointer it returns keeps the asset alive and hands it
    // on as const, so animators can share it.
    return AssetReader().Read(*root);
  } catch (const JsonFormatError& fault) {
    if (error) *error = FormatJsonError(source, fault);
    return nullptr;
  }
}

}  // namespace koma::engine
