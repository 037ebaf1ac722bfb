// Hands the engine to the game layer. The game layer has no component registration of its own
// yet; when it does (koma::game::RegisterGameComponents(Registry&)), it is called from here,
// the one place every run passes through before its first scene.
#include "tools/play/game_layer.h"

#include "engine/core/engine.h"

namespace koma::tools {

void InstallGameLayer(engine::Engine&) {}

}  // namespace koma::tools
