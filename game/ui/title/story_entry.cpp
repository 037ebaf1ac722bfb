// Entering the story from the title's load menu.
#include "game/ui/title/story_entry.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/player/data_transfer.h"
#include "game/director/loading_scene_switch.h"
#include "game/shell/scene_define.h"

namespace koma::game {

// Records the cut and the target scene in the DataTransfer, then starts the switch to the loading
// scene.
void EnterStoryAt(engine::Scene& scene, const engine::GameObject* dataBase, int cutNo, int sceneNo,
                  const std::string& sceneName) {
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  // Covers both a null data object and one without the component; returning here leaves nothing
  // recorded and no switch begun.
  if (!transfer) {
    scene.engine().Fail("the load menu in scene \"" + scene.name() +
                        "\" finds no DataTransfer on the object tagged DataBase");
    return;
  }
  // Both records come before the switch, so that they are in place when the loading scene needs
  // them.
  transfer->SetCutInfoForTransfer(cutNo, sceneNo, sceneName);
  transfer->SetLoadingSceneForTransfer(sceneDefine::PLAYING_SCENE);
  SelectLoadingScene(scene, dataBase);
}

}  // namespace koma::game
