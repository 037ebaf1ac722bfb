// The registration of the director's components.
#include "game/director/register_director_components.h"

#include "engine/core/registry.h"
#include "game/director/director_ctrl.h"

namespace koma::game {

void RegisterDirectorComponents(engine::Registry& registry) {
  registry.Register<DirectorCtrl>(
      "The director of the story scene: plays the story's cuts onto the stage, the text board and the sound.");
}

}  // namespace koma::game
