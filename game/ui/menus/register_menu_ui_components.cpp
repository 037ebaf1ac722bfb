// The registration of the menu components.
#include "game/ui/menus/register_menu_ui_components.h"

#include "engine/core/registry.h"
#include "game/ui/menus/load_main_load_ctrl.h"

namespace koma::game {

void RegisterMenuUiComponents(engine::Registry& registry) {
  registry.Register<LoadMainLoadCtrl>(
      "The slot grid: loading and deleting slots in the title, saving and overwriting them in the story.");
}

}  // namespace koma::game
