// Opening the loading scene from the story.
#include "game/director/loading_scene_switch.h"

#include "engine/core/engine.h"
#include "game/director/director_text_ctrl_links.h"

namespace koma::game {

void SelectLoadingScene(engine::Scene& scene, const engine::GameObject* dataBase) {
  if (auto* sceneSwitch = FindComponentAs<LoadingSceneSwitch>(dataBase)) return sceneSwitch->SelectLoadingScene();
  scene.engine().LoadScene("loadingscene");
}

}  // namespace koma::game
