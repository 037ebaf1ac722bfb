// The registration of the menu components.
#include "game/ui/menus/register_menu_ui_components.h"

#include "engine/core/registry.h"
#include "game/ui/menus/config_main_ui_ctrl.h"
#include "game/ui/menus/load_main_load_ctrl.h"

namespace koma::game {

// Makes the config panel and the slot grid known to the engine's registry, each with a description
// of what it does, in a single call that takes the registry to fill.
void RegisterMenuUiComponents(engine::Registry& registry) {
  registry.Register<ConfigMainUICtrl>(
      "The config panel: volumes, text speeds, window size and full screen, language, and the reset of all settings.");
  registry.Register<LoadMainLoadCtrl>(
      "The slot grid: loading and deleting slots in the title, saving and overwriting them in the story.");
}

}  // namespace koma::game
