// Registers every component of the game for scene files.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterGameComponents(engine::Registry& registry);

}  // namespace koma::game
