// The director's way out of the story at its end: the scene switch of the shared data object
// (SceneSwitchCtrl) opens the loading scene, which then opens the scene handed over. Loading a
// slot (the grid's, the quick slot's or the autosave's) goes the same way into the story. A
// story built anew while it is read opens again at the cut being read.
#pragma once

namespace koma::game {
struct SaveInfo;
}  // namespace koma::game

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

// Hands over the slot's cut, scene number and scene name with the target "gamestart" (the
// DataTransfer of `dataBase`) and opens the loading scene, which opens the story there. A cut
// the story no longer has (it was shortened by an update since the save) becomes its last cut;
// without a cut cursor the cut is handed over as saved.
void OpenStoryAtSave(engine::Scene& scene, const engine::GameObject* dataBase, const SaveInfo& slot);

// When `scene` is the story, hands over the cut its cursor is at (with an empty scene number and
// name, which the story's restore takes from the scene the cut lies in) and opens the story
// scene again at the end of the frame, without the loading scene: the new scene's data link
// takes the data directory's copy of the story database anew, as the story's next start does.
// False, and nothing done, for any other scene.
bool ReopenStoryAtReadCut(engine::Scene& scene);

}  // namespace koma::game
