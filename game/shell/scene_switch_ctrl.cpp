// The scene changes of SceneSwitchCtrl and the restart through the loading scene.
#include "game/shell/scene_switch_ctrl.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/data/player/data_transfer.h"
#include "game/data/story/data_link.h"
#include "game/shell/scene_define.h"

namespace koma::game {

// Turns requests for another scene into engine loads. The Select methods record the name in
// sceneSwitched and load at once, while SwitchScene records it and loads from a timer.
// RestartScene leaves sceneSwitched alone: it passes the current scene's name through DataTransfer
// and loads the loading scene, which reads that name.
void SceneSwitchCtrl::Reflect(engine::FieldVisitor& v) { v.Field("sceneSwitched", sceneSwitched); }

void SceneSwitchCtrl::SelectOpThemeScene() { Select(sceneDefine::OPENING_SCENE); }

void SceneSwitchCtrl::SelectPlayingScene() { Select(sceneDefine::PLAYING_SCENE); }

void SceneSwitchCtrl::SelectLoadingScene() { Select(sceneDefine::LOADING_SCENE); }

void SceneSwitchCtrl::SwitchScene(const std::string& sceneName) {
  if (sceneName == sceneDefine::OPENING_SCENE || sceneName == sceneDefine::PLAYING_SCENE) sceneSwitched = sceneName;
  // The name is read when the timer fires, not now, so a second SwitchScene within the 0.3 seconds
  // also changes the target of the first.
  Invoke([this] { GoToScene(); }, kSwitchDelaySeconds);
}

void SceneSwitchCtrl::GoToScene() { engine().LoadScene(sceneSwitched); }

void SceneSwitchCtrl::QuitGame(bool isClick) {
  if (isClick) engine().app.Quit();
}

void SceneSwitchCtrl::RestartScene() {
  if (auto* language = gameObject().GetComponent<UILanguage>()) language->ResetLang();
  HandOverCurrentScene();
  engine().LoadScene(sceneDefine::LOADING_SCENE);
}

void SceneSwitchCtrl::Select(const char* sceneName) {
  sceneSwitched = sceneName;
  GoToScene();
}

// The loading scene opens the scene named here again; the story also resumes at its cut.
void SceneSwitchCtrl::HandOverCurrentScene() {
  auto* transfer = gameObject().GetComponent<DataTransfer>();
  if (!transfer) return;
  const std::string& current = scene().name();
  // Any scene name is handed over as it is; LoadingBuffer opens the title for one that is neither
  // title nor story.
  transfer->SetLoadingSceneForTransfer(current);
  if (current != sceneDefine::PLAYING_SCENE) return;
  if (const auto* cursor = gameObject().GetComponent<DataLink>())
    transfer->SetCutInfoForTransfer(cursor->GetCutNo(), cursor->GetSceneNo(), cursor->GetSceneName());
}

}  // namespace koma::game
