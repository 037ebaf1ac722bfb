// The animator asset: bool parameters, clips (key-framed curves on named target parameters),
// and layers of states joined by transitions. Parsed once from JSON (docs/animator-format.md)
// into plain values with every name already resolved to an index, so the per-frame work of
// the Animator never looks a name up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koma::engine {

struct AnimKeyframe {
  float time = 0;  // seconds from the start of the clip
  float value = 0;
};

enum class CurveEase { kLinear, kSmooth };  // smooth: an ease-in-out between neighbouring keys

struct AnimCurve {
  std::string parameter;           // id of the target parameter
  std::vector<AnimKeyframe> keys;  // at least one, times increasing
  CurveEase ease = CurveEase::kLinear;
  // The value at `time` seconds; before the first key the first value, after the last the last.
  float Sample(float time) const;
};

struct AnimClip {
  std::string name;
  float length = 1;   // seconds, above 0
  bool loop = false;  // the clip repeats; otherwise it holds its last pose past its end
  std::vector<AnimCurve> curves;
};

struct BoolCondition {
  int parameter = 0;  // index into AnimatorAsset::boolNames
  bool value = true;
};

struct AnimTransition {
  int target = 0;                         // state index in the same layer
  std::vector<BoolCondition> conditions;  // all must hold
  std::optional<float> exitTime;          // normalised time of the state at which it may fire
  float duration = 0;                     // cross-fade length, normalised to the state being left
};

struct AnimState {
  std::string name;
  int clip = -1;  // index into AnimatorAsset::clips; -1: no clip
  float speed = 1;
  std::vector<int> behaviours;              // indices into AnimatorAsset::behaviourNames
  std::vector<AnimTransition> transitions;  // tried in order
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimState> states;
  int FindState(std::string_view name) const;  // -1 when absent
};

struct AnimatorAsset {
  std::vector<std::string> boolNames;
  std::vector<bool> boolDefaults;
  std::vector<AnimClip> clips;
  std::vector<std::string> behaviourNames;
  std::vector<AnimLayer> layers;
};

// Parses an animator asset; nothing, with a message naming `source` and the place, when the
// text is not a valid asset.
std::shared_ptr<const AnimatorAsset> ParseAnimatorAsset(std::string_view text, std::string_view source,
                                                        std::string* error);

}  // namespace koma::engine
