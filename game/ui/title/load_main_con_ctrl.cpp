// LoadMainConCtrl: the continue tab's record and its two buttons.
#include "game/ui/title/load_main_con_ctrl.h"

#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "game/data/player/data_transfer.h"
#include "game/data/player/screen_shot_ctrl.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/data_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/title/preview_picture.h"
#include "game/ui/title/story_entry.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"

namespace koma::game {
namespace {

// Only a plain file name in the player's data directory is taken as the screenshot.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && std::filesystem::path(name).filename() == name && name != "." && name != "..";
}

}  // namespace

void LoadMainConCtrl::Start() {
  dataBase = scene().FindWithTag("DataBase");
  FindElements();
  if (auto* records = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr)
    position_ = records->GetCurrAchievedInfo();
  ShowPosition();
  if (btnLoadIn) btnLoadIn->onClick.Add(this, &LoadMainConCtrl::OnBtnLoadIn);
  if (btnRestart) btnRestart->onClick.Add(this, &LoadMainConCtrl::OnBtnRestart);
}

void LoadMainConCtrl::FindElements() {
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  panelOnDisp = root ? root->FindChild("LoadMainPanel/Con") : nullptr;
  if (!panelOnDisp) return;
  baseTextTitle = panelOnDisp->GetChild("ContinueTitleText");
  baseTextContents = panelOnDisp->GetChild("ContinueContentsText");
  baseTextDate = panelOnDisp->GetChild("ContinueDate");
  btnLoadIn = dynamic_cast<toolkit::UIButton*>(panelOnDisp->GetChild("BtnLoadIn"));
  baseLoader = dynamic_cast<toolkit::UILoader*>(panelOnDisp->FindChild("ContinuePrev/ScreenPrev"));
  btnRestart = dynamic_cast<toolkit::UIButton*>(panelOnDisp->GetChild("BtnRestart"));
}

void LoadMainConCtrl::ShowPosition() {
  // The initial row 0 carries the minimum date: no position has been recorded yet.
  if (!position_ || position_->TimeStamp == DateTime::MinValue()) return;
  const AchievedInfo& p = *position_;
  auto* cutCursor = dataBase ? dataBase->GetComponent<DataLink>() : nullptr;
  if (cutCursor && baseTextTitle && !p.AchievedSceneName.empty())
    baseTextTitle->SetText(cutCursor->GetSceneInfoByCutNo(p.AchievedCutNo));
  if (cutCursor && baseTextContents && !p.AchievedContentsText.empty())
    baseTextContents->SetText(cutCursor->GetDialTextByInputTextNo(cutCursor->GetTextNoByInputCutNo(p.AchievedCutNo)));
  auto* transfer = dataBase ? dataBase->GetComponent<DataTransfer>() : nullptr;
  if (baseTextDate) baseTextDate->SetText(p.TimeStamp.ToShortText(transfer ? transfer->GetLangIdxTransfered() : 0));
  ShowScreenShot(p.AchievedScreenShot);
}

// Decoded no larger than the preview shows it: the capture is kWidthPerHeight times as wide as
// the screen is high; the preview's width in design units (its scale included) is a share of
// the design frame's height.
void LoadMainConCtrl::ShowScreenShot(const std::string& fileName) {
  if (!baseLoader || !IsPlainFileName(fileName)) return;
  constexpr double kDesignHeight = 1080;
  const int screenHeight = engine().app.screenSize().height;
  const engine::Affine2D toRoot = baseLoader->LocalToRoot();
  const engine::Vec2 left = toRoot.Apply({0, 0}), right = toRoot.Apply({baseLoader->width(), 0});
  const double designWidth = std::hypot(right.x - left.x, right.y - left.y);
  const int shotWidth = static_cast<int>(screenHeight * ScreenShotCtrl::kWidthPerHeight);
  const int shownWidth = static_cast<int>(designWidth * screenHeight / kDesignHeight);
  const std::filesystem::path file =
      std::filesystem::path(ScreenShotPathDefine::achievedScreenShotDir(engine())) / fileName;
  ShowPreviewFile(baseLoader, screenShot_, file, PreviewScaleDenominator(shotWidth, shownWidth));
}

void LoadMainConCtrl::UpdateCurrAchievedInfo() {
  if (auto* records = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr) records->UpdateCurrAchievedInfo();
}

// Without a record this is cut 0 of no scene, as the initial row 0 holds: a new game.
void LoadMainConCtrl::OnBtnLoadIn() {
  const AchievedInfo p = position_.value_or(AchievedInfo{});
  EnterStoryAt(scene(), dataBase, p.AchievedCutNo, p.AchievedSceneNo, p.AchievedSceneName);
}

void LoadMainConCtrl::OnBtnRestart() { EnterStoryAt(scene(), dataBase, 0, 0, ""); }

}  // namespace koma::game
