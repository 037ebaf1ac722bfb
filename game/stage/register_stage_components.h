// Registers the stage components (movers, shakes, the scrolling part, frame animations, the
// layer cameras, the picture fader and display fitting) so that scene files can create them
// by name.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterStageComponents(engine::Registry& registry);

}  // namespace koma::game
