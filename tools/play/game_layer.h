// The point where `koma play` hands the engine to the game layer before the first scene
// loads: the game's components are registered here, and the condition aliases its input
// scripts may use ({"until": {"cut": N}}).
#pragma once

namespace koma::engine {
class Engine;
}

namespace koma::tools {

void InstallGameLayer(engine::Engine& engine);

}  // namespace koma::tools
