// Registers the shell's scene-flow components so that scene files can create them by name.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterShellComponents(engine::Registry& registry);

}  // namespace koma::game
