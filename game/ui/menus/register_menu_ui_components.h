// Registers the components of the menus opened from the title or the story: the slot grid
// (LoadMainLoadCtrl).
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterMenuUiComponents(engine::Registry& registry);

}  // namespace koma::game
