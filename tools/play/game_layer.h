// The point where `koma play` hands the engine to the game layer before the first scene
// loads: the layers above the engine register their components here (the same list tells the
// components reference which layer registers which types), and the game names the condition
// aliases its input scripts may use ({"until": {"cut": N}}).
#pragma once

#include <vector>

namespace koma::engine {
class Engine;
class Registry;
}  // namespace koma::engine

namespace koma::tools {

// A layer above the engine with components of its own (the engine's come with every Engine).
struct ComponentLayer {
  const char* name;      // "UI toolkit", "Rig", "Game"
  const char* function;  // the function that registers them ...
  const char* header;    // ... and the header that declares it
  void (*registerComponents)(engine::Registry& registry);
};

// In the order `koma play` registers them.
const std::vector<ComponentLayer>& ComponentLayers();

void InstallGameLayer(engine::Engine& engine);

}  // namespace koma::tools
