// The registration of the in-game UI components.
#include "game/ui/ingame/register_ingame_ui_components.h"

#include "engine/core/registry.h"
#include "game/director/director_text_ctrl.h"
#include "game/director/type_writer_effect.h"
#include "game/ui/ingame/director_review_main_ctrl.h"
#include "game/ui/ingame/director_theme_ui_root.h"

namespace koma::game {

// Passes the story UI's component types to the caller's registry, each as a template argument with
// a one-sentence description of its role. It keeps no state, and no call uses a result of another.
// A component added here needs its own header included, since the type is named directly.
void RegisterInGameUiComponents(engine::Registry& registry) {
  registry.Register<DirectorTextCtrl>(
      "The text board at the bottom of the story screen: the speaker's name and the line.");
  registry.Register<TypeWriterEffect>(
      "Types the line on the text board out character by character at the player's reading speed.");
  registry.Register<DirectorThemeUIRoot>(
      "The controller of the UI panel over the running story: its button bar, panels and pop-ups.");
  registry.Register<DirectorReviewMainCtrl>(
      "The backlog: the lines read so far, page by page, with their voices to replay.");
}

}  // namespace koma::game
