// Registers the character components (L2DModelCtrl, L2DFadeCtrl, L2DParamsCtrl, and the
// Animator that every pose model plays) with the registry, and the idle behaviour L2DIdleCtrl
// with an engine's table of state behaviours.
#pragma once

namespace koma::engine {
class Engine;
class Registry;
}  // namespace koma::engine

namespace koma::game {

void RegisterCharacterComponents(engine::Registry& registry);
// The registry knows no engine, so each L2DModelCtrl makes sure of this when it wakes (before
// any animator of its pose models has stepped); calling it again changes nothing.
void RegisterCharacterBehaviours(engine::Engine& engine);

}  // namespace koma::game
