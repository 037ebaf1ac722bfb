// The engine's table of state behaviour factories.
#include "engine/anim/state_behaviour.h"

#include "engine/core/engine.h"

namespace koma::engine {

// Keeps one factory table per engine, created on first request, and makes behaviours from it by
// name.
StateBehaviours& StateBehaviours::Of(Engine& engine) {
  if (auto* table = engine.service<StateBehaviours>()) return *table;
  return engine.SetService(std::make_shared<StateBehaviours>());
}

// The map's transparent std::less<> lets a string_view be looked up without building a string.
std::unique_ptr<StateBehaviour> StateBehaviours::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace koma::engine
