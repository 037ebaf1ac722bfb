// State behaviours: game code that an animator calls while its states run. An animator asset
// names behaviours on its states; the game registers a factory for each name with the engine's
// StateBehaviours table, and each Animator makes one instance per name, shared by every state
// of the asset that names it (so a behaviour on several idle states keeps one memory).
//
// Calls happen only inside an animator step (a frame's Update or Animator::Evaluate), after
// that step has written its values: OnStateEnter once for a state that has just started, then
// OnStateUpdate for each state playing in the layer (the one being left during a cross-fade,
// then the current one). A behaviour may call Play or CrossFade on the animator; the change
// takes effect in the next step.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace koma::engine {

class Animator;
class Engine;

struct AnimatorStateInfo {
  std::string_view name;
  int layer = 0;
  float normalizedTime = 0;  // time in the state / its clip's length
  float length = 0;          // the clip's length in seconds; 0 without a clip
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
};

// The engine's table of behaviour factories by name (an engine service).
class StateBehaviours {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

  // The table of `engine`, made on first use.
  static StateBehaviours& Of(Engine& engine);

  void Register(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
  template <class T>
  void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  // A new instance; null for a name nobody registered.
  std::unique_ptr<StateBehaviour> Create(std::string_view name) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace koma::engine
