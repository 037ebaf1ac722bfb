// Hands the engine to the layers above it before the first scene loads: the UI toolkit, the
// character runtime and the game register their components here, the one place every run
// passes through, and the game's names for what input scripts wait on.
#include "tools/play/game_layer.h"

#include "engine/backends/headless/condition_aliases.h"
#include "engine/core/engine.h"
#include "game/register_game_components.h"
#include "rig/rig_components.h"
#include "toolkit/register_toolkit_components.h"

namespace koma::tools {
namespace {

// {"until": {"cut": N}}: the story has reached cut N (its director's field cutNoNow).
void RegisterGameConditions(engine::Engine& engine) {
  engine::headless::ConditionAliases::Of(engine).Add("cut", {.field = "cutNoNow",
                                                             .component = "",  // whichever holds it
                                                             .value = engine::headless::AliasValue::kWholeNumber,
                                                             .valueName = "the cut number"});
}

}  // namespace

const std::vector<ComponentLayer>& ComponentLayers() {
  static const std::vector<ComponentLayer> layers = {
      {"UI toolkit", "toolkit::RegisterToolkitComponents", "toolkit/register_toolkit_components.h",
       &toolkit::RegisterToolkitComponents},
      {"Rig", "rig::RegisterRigComponents", "rig/rig_components.h", &rig::RegisterRigComponents},
      {"Game", "game::RegisterGameComponents", "game/register_game_components.h", &game::RegisterGameComponents},
  };
  return layers;
}

void InstallGameLayer(engine::Engine& engine) {
  for (const ComponentLayer& layer : ComponentLayers()) layer.registerComponents(engine.registry);
  RegisterGameConditions(engine);
}

}  // namespace koma::tools
