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

void InstallGameLayer(engine::Engine& engine) {
  toolkit::RegisterToolkitComponents(engine.registry);
  rig::RegisterRigComponents(engine.registry);
  game::RegisterGameComponents(engine.registry);
  RegisterGameConditions(engine);
}

}  // namespace koma::tools
