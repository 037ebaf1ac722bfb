// Hands the engine to the layers above it before the first scene loads: the UI toolkit, the
// character runtime and the game register their components here, the one place every run
// passes through.
#include "tools/play/game_layer.h"

#include "engine/core/engine.h"
#include "game/register_game_components.h"
#include "rig/rig_components.h"
#include "toolkit/core/ui_panel.h"

namespace koma::tools {

const std::vector<ComponentLayer>& ComponentLayers() {
  static const std::vector<ComponentLayer> layers = {
      {"UI toolkit", "RegisterToolkitComponents", "toolkit/core/ui_panel.h", &RegisterToolkitComponents},
      {"Rig", "rig::RegisterRigComponents", "rig/rig_components.h", &rig::RegisterRigComponents},
      {"Game", "game::RegisterGameComponents", "game/register_game_components.h", &game::RegisterGameComponents},
  };
  return layers;
}

void InstallGameLayer(engine::Engine& engine) {
  for (const ComponentLayer& layer : ComponentLayers()) layer.registerComponents(engine.registry);
}

}  // namespace koma::tools
