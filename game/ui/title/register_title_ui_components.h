// Registers the components of the title scene's UI object: the title's controller
// (MainThemeUIRoot) and the load menu's tabs (LoadMainUICtrl), continue (LoadMainConCtrl) and
// scene replay (LoadMainSceneCtrl).
#pragma once

namespace koma::engine {
class Registry;
}

namespace koma::game {

void RegisterTitleUiComponents(engine::Registry& registry);

}  // namespace koma::game
