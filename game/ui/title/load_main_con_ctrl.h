// LoadMainConCtrl: the continue tab "Con" of the title's load menu. When it starts it shows the
// current position recorded in the player database (UserIOLink.GetCurrAchievedInfo): the title
// of the scene the cut lies in ("ContinueTitleText"), the cut's dialogue in the current
// language ("ContinueContentsText", looked up again from the story, not the stored text), when
// it was recorded in the UI language's short form ("ContinueDate") and its screenshot
// ("ScreenPrev" of "ContinuePrev"). What the record lacks stays as designed: no scene, no
// dialogue, no screenshot file (or a damaged one), and no date while no position has been
// recorded yet. "BtnLoadIn" resumes the story at the recorded cut (cut 0 when there is none),
// "BtnRestart" starts it from its beginning, both through the loading scene.
//
// It finds the shared data object by the tag "DataBase" (UserIOLink, DataLink, DataTransfer and
// the scene switch) and the UI through the UI panel on its own object. The tab shows the
// record as it was when the title started. Main thread only; no per-frame work.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "game/data/player/player_records.h"

namespace koma::engine {
class Texture;
}
namespace koma::toolkit {
class UIButton;
class UILoader;
class UIObject;
}  // namespace koma::toolkit

namespace koma::game {

class LoadMainConCtrl : public engine::Component {
  KOMA_COMPONENT(LoadMainConCtrl)

 public:
  engine::GameObject* dataBase = nullptr;
  toolkit::UIObject* panelOnDisp = nullptr;
  toolkit::UIObject *baseTextTitle = nullptr, *baseTextContents = nullptr, *baseTextDate = nullptr;
  toolkit::UIButton* btnLoadIn = nullptr;
  toolkit::UILoader* baseLoader = nullptr;
  toolkit::UIButton* btnRestart = nullptr;

  void Start() override;

  // Records the current position (UserIOLink.UpdateCurrAchievedInfo).
  void UpdateCurrAchievedInfo();

 private:
  void FindElements();
  void ShowPosition();
  void ShowScreenShot(const std::string& fileName);
  void OnBtnLoadIn();
  void OnBtnRestart();

  std::optional<AchievedInfo> position_;  // the record the tab shows and resumes
  std::shared_ptr<engine::Texture> screenShot_;
};

}  // namespace koma::game
