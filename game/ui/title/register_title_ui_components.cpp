// The registration of the title's UI components.
#include "game/ui/title/register_title_ui_components.h"

#include "engine/core/registry.h"
#include "game/ui/title/load_main_con_ctrl.h"
#include "game/ui/title/load_main_scene_ctrl.h"
#include "game/ui/title/load_main_ui_ctrl.h"
#include "game/ui/title/main_theme_ui_root.h"

namespace koma::game {

// Makes the title's component types known to the registry, one call per type, each with the
// description to be kept beside it.
void RegisterTitleUiComponents(engine::Registry& registry) {
  // The type is a template argument, so a further component needs its header included above as
  // well as a call here.
  registry.Register<MainThemeUIRoot>(
      "The controller of the title screen's UI panel: its buttons, their highlight frames and the quit "
      "confirmation.");
  registry.Register<LoadMainUICtrl>("The tabs of the title's load menu: continue, scene replay and the slot grid.");
  registry.Register<LoadMainConCtrl>(
      "The continue tab of the title's load menu: the position last recorded, resumed or restarted.");
  registry.Register<LoadMainSceneCtrl>(
      "The scene replay tab of the title's load menu: one cell per story scene reached, each opening the story "
      "there.");
}

}  // namespace koma::game
