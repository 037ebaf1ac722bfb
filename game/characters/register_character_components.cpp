// The registration of the character components and the idle behaviour.
#include "game/characters/register_character_components.h"

#include "engine/anim/anim_components.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/registry.h"
#include "game/characters/l2d_fade_ctrl.h"
#include "game/characters/l2d_idle_ctrl.h"
#include "game/characters/l2d_model_ctrl.h"
#include "game/characters/l2d_params_ctrl.h"

namespace koma::game {

// Makes the character classes known to the engine in two separate steps. The registry step adds
// the animation components first and then the three character components, each with a short
// description. The behaviour step needs a running engine instead of a registry, because state
// behaviours are kept in a table reached through that engine.
void RegisterCharacterComponents(engine::Registry& registry) {
  engine::RegisterAnimComponents(registry);  // each pose model plays its animator
  registry.Register<L2DModelCtrl>(
      "One character on stage, driven by the story's model rows: visibility, pose, moves, animation states; "
      "blinks, glances and lips that follow her voice between them.");
  registry.Register<L2DFadeCtrl>(
      "The opacity of one character, eased towards a target, and the scene's light on her, shown as her display "
      "mesh's colour.");
  registry.Register<L2DParamsCtrl>(
      "Sets one named parameter of the rigged model on its object once, after the frame's animation.");
}

// L2DIdleCtrl is entered under its own kTypeName, so that constant is the key by which the table
// knows the behaviour.
void RegisterCharacterBehaviours(engine::Engine& engine) {
  engine::StateBehaviours::Of(engine).Register<L2DIdleCtrl>(L2DIdleCtrl::kTypeName);
}

}  // namespace koma::game
