// Registers the config menu's component (ConfigMainUICtrl), shown on the title and the story.
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterConfigComponents(engine::Registry& registry);

}  // namespace koma::game
