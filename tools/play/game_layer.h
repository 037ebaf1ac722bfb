// The point where `koma play` hands the engine to the game layer before the first scene
// loads: the game's components are registered here.
#pragma once

namespace koma::engine {
class Engine;
}

namespace koma::tools {

void InstallGameLayer(engine::Engine& engine);

}  // namespace koma::tools
