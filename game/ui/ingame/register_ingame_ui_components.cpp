// The registration of the in-game UI components.
#include "game/ui/ingame/register_ingame_ui_components.h"

#include "engine/core/registry.h"
#include "game/director/director_text_ctrl.h"
#include "game/director/type_writer_effect.h"
#include "game/ui/ingame/director_theme_ui_root.h"

namespace koma::game {

void RegisterInGameUiComponents(engine::Registry& registry) {
  registry.Register<DirectorTextCtrl>();
  registry.Register<TypeWriterEffect>();
  registry.Register<DirectorThemeUIRoot>();
}

}  // namespace koma::game
