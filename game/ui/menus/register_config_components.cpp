// The registration of the config menu's component.
#include "game/ui/menus/register_config_components.h"

#include "engine/core/registry.h"
#include "game/ui/menus/config_main_ui_ctrl.h"

namespace koma::game {

void RegisterConfigComponents(engine::Registry& registry) {
  registry.Register<ConfigMainUICtrl>(
      "The config panel: volumes, text speeds, window size and full screen, language, and the reset of all settings.");
}

}  // namespace koma::game
