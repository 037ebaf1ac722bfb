// The registration of the shell's components.
#include "game/shell/register_shell_components.h"

#include "engine/core/registry.h"
#include "game/shell/lang_ctrl.h"

namespace koma::game {

void RegisterShellComponents(engine::Registry& registry) {
  registry.Register<LangCtrl>("Applies the UI language of the setting \"langIdx\": fonts, UI texts, story text index.");
}

}  // namespace koma::game
