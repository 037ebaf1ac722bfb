// The registration of the shell's components.
#include "game/shell/register_shell_components.h"

#include "engine/core/registry.h"
#include "game/shell/lang_ctrl.h"
#include "game/shell/loading_buffer.h"
#include "game/shell/scene_switch_ctrl.h"

namespace koma::game {

// Gives the registry the shell's three component types, each with a sentence telling what it does.
// The type argument decides which class is registered, so a further shell component needs its own
// call here before scene files can create it by name.
void RegisterShellComponents(engine::Registry& registry) {
  registry.Register<LangCtrl>("Applies the UI language of the setting \"langIdx\": fonts, UI texts, story text index.");
  registry.Register<SceneSwitchCtrl>(
      "The scene changes of the title and the story, and the restart of the current scene through the loading scene.");
  registry.Register<LoadingBuffer>(
      "The loading scene: puts the packaged databases in place and derives their keys off the main thread while it "
      "waits, then opens the scene handed over.");
}

}  // namespace koma::game
