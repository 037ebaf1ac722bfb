// SceneSwitchCtrl: the scene changes of the title and the story, on the shared data object
// (tagged "DataBase"). Every load replaces the current scene whole at the end of the frame; what
// must cross the change goes through the DataTransfer of the same object first.
//
// RestartScene reloads the scene the player is in through the loading scene, in the story at the
// same cut (the DataLink of the same object gives it); the UILanguage of the object, when there
// is one, applies the stored language before. All of it runs on the main thread; the delayed
// switch of SwitchScene is an engine timer of the component, so it never outlives the scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/director/loading_scene_switch.h"
#include "game/shell/shell_peers.h"
#include "game/ui/ingame/ingame_ui_peers.h"

namespace koma::game {

class SceneSwitchCtrl : public engine::Component,
                        public LoadingSceneSwitch,
                        public OpThemeSceneSwitch,
                        public SceneRestart {
  KOMA_COMPONENT(SceneSwitchCtrl)
 public:
  void Reflect(engine::FieldVisitor& v) override;

  void SelectOpThemeScene() override;
  void SelectPlayingScene();
  void SelectLoadingScene() override;
  // Only the title and the story are taken as the next scene; any other name leaves the one
  // asked for before. GoToScene follows after kSwitchDelaySeconds either way.
  void SwitchScene(const std::string& sceneName);
  void GoToScene();
  void QuitGame(bool isClick);
  void RestartScene() override;

  static constexpr double kSwitchDelaySeconds = 0.3;

  std::string sceneSwitched;  // the scene most recently asked for through this component

 private:
  void Select(const char* sceneName);
  void HandOverCurrentScene();
};

}  // namespace koma::game
