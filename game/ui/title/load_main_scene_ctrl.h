// LoadMainSceneCtrl: the scene replay tab "Scene" of the title's load menu. When it starts it
// fills the list "SceneGrid" with one "SceneCell" of the package "AVGUI" per story scene the
// player has reached (UserIOLink.GetAchievedInfo, ascending scene number): the scene's title
// ("SceneName"), its number ("SceneIdx") and its picture from the resource database
// ("ScreenPrev" of "ScenePrev", decoded one a frame in the frames after the start; a name the
// database does not hold leaves the designed preview).
// A cell's "BtnLoad" opens the story at the cut where that scene was reached, through the
// loading scene; the cell's data value holds the scene number, and its name is "Scene" and that
// number ("SceneGrid/Scene2/BtnLoad"). The wheel scrolls the grid by
// steps of 100 units, every frame, whether or not the tab is shown.
//
// It finds the shared data object by the tag "DataBase" (UserIOLink, DataLink, DBRsLoadLink,
// DataTransfer and the scene switch) and the UI through the UI panel on its own object.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "game/data/player/player_records.h"

namespace koma::engine {
class Texture;
}
namespace koma::toolkit {
class UIButton;
class UIList;
class UILoader;
class UIObject;
struct UIEvent;
}  // namespace koma::toolkit

namespace koma::game {

class DBRsLoadLink;

class LoadMainSceneCtrl : public engine::Component {
  KOMA_COMPONENT(LoadMainSceneCtrl)

 public:
  static constexpr float kWheelThreshold = 0.1f;  // wheel turns this small are ignored
  static constexpr float kScrollStep = 100;       // design units per wheel step

  engine::GameObject* dataBase = nullptr;
  std::vector<AchievedInfo> achievedInfo;
  toolkit::UIObject* panelOnDisp = nullptr;
  toolkit::UIList* girdList = nullptr;
  toolkit::UIObject* baseCell = nullptr;
  toolkit::UILoader* baseLoader = nullptr;
  toolkit::UIObject *baseTextTitle = nullptr, *baseTextIdx = nullptr;
  toolkit::UIButton* btnLoad = nullptr;
  DBRsLoadLink* rsLink = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> ImgTextureGroup;

  void Start() override;
  void Update() override;

 private:
  void SceneGridInit();
  void BaseCellInit(size_t idx);
  engine::Task ShowScenePictures();
  void LoadSceneInfo(toolkit::UIEvent& event);
};

}  // namespace koma::game
