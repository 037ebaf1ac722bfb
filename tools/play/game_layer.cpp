// Hands the engine to the layers above it before the first scene loads: the UI toolkit, the
// character runtime and the game register their components here, the one place every run
// passes through.
#include "tools/play/game_layer.h"

#include "engine/core/engine.h"
#include "game/register_game_components.h"
#include "rig/rig_components.h"
#include "toolkit/register_toolkit_components.h"

namespace koma::tools {

void InstallGameLayer(engine::Engine& engine) {
  toolkit::RegisterToolkitComponents(engine.registry);
  rig::RegisterRigComponents(engine.registry);
  game::RegisterGameComponents(engine.registry);
}

}  // namespace koma::tools
