// The director's way out of the story at its end: the scene switch of the shared data object
// (SceneSwitchCtrl) opens the loading scene, which then opens the scene handed over.
#pragma once

namespace koma::engine {
class GameObject;
class Scene;
}  // namespace koma::engine

namespace koma::game {

// The part of the scene switch the director calls.
class LoadingSceneSwitch {
 public:
  virtual void SelectLoadingScene() = 0;

 protected:
  ~LoadingSceneSwitch() = default;
};

// Asks the LoadingSceneSwitch of `dataBase` for the loading scene; without one (a scene built
// without the shell), asks the engine for the scene "loadingscene" itself.
void SelectLoadingScene(engine::Scene& scene, const engine::GameObject* dataBase);

}  // namespace koma::game
