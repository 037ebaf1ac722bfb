// DirectorThemeUIRoot: the pop-up panels, the platform's quit request, the scene title board
// and the voice replay button.
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/ingame/director_theme_ui_root.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_elements.h"

namespace koma::game {
namespace {

// Seconds between selecting a pop-up's "Out" page and removing it from "TopBlock".
constexpr double kPopPanelRemoveDelay = 0.2;

toolkit::UIButton* PanelButton(const std::shared_ptr<toolkit::UIComponent>& panel, const char* name) {
  toolkit::UIObject* frame = panel ? panel->GetChild("PanelStruct") : nullptr;
  return frame ? dynamic_cast<toolkit::UIButton*>(frame->GetChild(name)) : nullptr;
}

toolkit::Controller* PopCtrlOf(const std::shared_ptr<toolkit::UIComponent>& panel) {
  return panel ? panel->GetController("PopCtrl") : nullptr;
}

// Once the scene board is hidden (its exit ends so), its picture is held only as its bytes:
// the GPU copy and the pixels go, and showing the board again decodes the same picture.
engine::Task ReleaseBoardPictureOnceHidden(const toolkit::UIObject* board, std::shared_ptr<engine::Texture> picture) {
  co_await engine::WaitUntil{[board] { return !board->visible(); }};
  picture->ReleaseCopies();
}

}  // namespace

// --- Pop-ups ---

void DirectorThemeUIRoot::UsePopPanel(const std::shared_ptr<toolkit::UIComponent>& panel) {
  popPanel = panel;
  popPanelCtrl = PopCtrlOf(panel);
}

void DirectorThemeUIRoot::HomePopPanelFunc() {
  OpenConfirmation();
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &DirectorThemeUIRoot::OnHomePopOk);
}

void DirectorThemeUIRoot::QuitPopPanelFunc() {
  // A quit under way is cancelled by OnQuitRequest's answer, which opens this confirmation.
  OpenConfirmation();
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &DirectorThemeUIRoot::OnQuitPopOk);
}

void DirectorThemeUIRoot::OpenConfirmation() {
  if (userIOLink_) userIOLink_->UpdateCurrAchievedInfo();
  if (!popPanel) return;
  if (topBlockForPopPanel) topBlockForPopPanel->AddChild(popPanel);
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = PanelButton(popPanel, "BtnOk");
  btnPopPanelReturn = PanelButton(popPanel, "BtnReturn");
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &DirectorThemeUIRoot::OnPopReturn);
}

void DirectorThemeUIRoot::CallADsPopPanel() {
  UsePopPanel(adsPopPanel);
  ADsPopPanelFunc();
}

void DirectorThemeUIRoot::ADsPopPanelFunc() {
  if (!popPanel) return;
  if (topBlockForPopPanel) topBlockForPopPanel->AddChild(popPanel);
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = PanelButton(popPanel, "BtnOk");
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &DirectorThemeUIRoot::OnADsPopOk);
}

void DirectorThemeUIRoot::CloseADsPopPanel() {
  UsePopPanel(adsPopPanel);
  ClosePopPanel(adsPopPanel);
}

void DirectorThemeUIRoot::ClosePopPanel(const std::shared_ptr<toolkit::UIComponent>& panel) {
  if (toolkit::Controller* ctrl = PopCtrlOf(panel)) ctrl->SetSelectedPage("Out");
  Invoke([this, panel] { ClosePopPanelFunc(panel); }, kPopPanelRemoveDelay);
}

// The panel closed is the one whose "Out" was selected, so that another pop-up opened within
// the 0.2 s stays up; a panel opened again meanwhile stays too.
void DirectorThemeUIRoot::ClosePopPanelFunc(const std::shared_ptr<toolkit::UIComponent>& panel) {
  toolkit::Controller* ctrl = PopCtrlOf(panel);
  if (!panel || (ctrl && ctrl->selectedPage() != "Out")) return;
  if (topBlockForPopPanel && panel->parent() == topBlockForPopPanel) topBlockForPopPanel->RemoveChild(panel.get());
}

void DirectorThemeUIRoot::AutoSave() {
  if (userIOLink_) userIOLink_->RewriteQuickSaveInfo(QuickSaveInfo::kAutoId);
}

void DirectorThemeUIRoot::OnHomePopOk() {
  AutoSave();
  if (auto* sceneSwitch = FindComponentAs<OpThemeSceneSwitch>(dataBase)) sceneSwitch->SelectOpThemeScene();
}

void DirectorThemeUIRoot::OnQuitPopOk() {
  AutoSave();
  reallyQuit = true;
  engine().app.Quit();
}

// The confirmation closed is the one whose button was clicked, even when another pop-up has
// become the one in use since it opened.
void DirectorThemeUIRoot::OnPopReturn(toolkit::UIEvent& event) {
  for (const auto& panel : {homePopPanel, quitPopPanel})
    if (panel && event.sender && panel->IsAncestorOf(event.sender)) UsePopPanel(panel);
  ClosePopPanel(popPanel);
  Resume();
}

void DirectorThemeUIRoot::OnADsPopOk() {
  if (directorCtrl) directorCtrl->ToShowAds();
}

// Closing the window asks as the Exit button does, reading stopped under the confirmation.
bool DirectorThemeUIRoot::OnQuitRequest() {
  if (reallyQuit) {
    RecordFurthestCutIfNew();
    return true;
  }
  OnBtnExit();
  return false;
}

// --- The scene title board ---

void DirectorThemeUIRoot::SceneShowBoardOn(const std::string&, const std::string& sceneImg) {
  ShowSceneBoard(sceneImg, "SceneShowBoardOn");
}

void DirectorThemeUIRoot::SceneShowBoardOnInside(const std::string&, const std::string& sceneImg) {
  ShowSceneBoard(sceneImg, "SceneShowBoardOnInside");
}

void DirectorThemeUIRoot::SceneShowBoardOnEnd(const std::string&, const std::string& sceneImg) {
  ShowSceneBoard(sceneImg, "SceneShowBoardOnEnd");
}

void DirectorThemeUIRoot::SceneShowBoardDisable() {
  SelectMainPage("SceneShowBoardOut");
  if (sceneShowBoard && ImgTexture) StartTask(ReleaseBoardPictureOnceHidden(sceneShowBoard, ImgTexture));
}

void DirectorThemeUIRoot::ShowSceneBoard(const std::string& sceneImg, const char* page) {
  if (sceneShowBoard) {
    sceneShowBoard->SetGreyed(false);
    sceneShowBoard->SetTouchable(true);
  }
  // The end board asks every frame for the same picture: it is looked up and decoded once.
  // A name the resource database does not hold keeps the picture shown before. The texture
  // keeps the picture's bytes, so it holds no pixels once the board has been drawn.
  if (sceneImg != boardImage_ && rsLink) {
    auto record = rsLink->GetRsBGInfo(sceneImg);
    if (record && ImgTexture->LoadImage(std::make_shared<const std::vector<uint8_t>>(std::move(record->value))))
      boardImage_ = sceneImg;
  }
  auto* loader =
      sceneShowBoard ? dynamic_cast<toolkit::UILoader*>(sceneShowBoard->FindDescendant("SceneImgLoader")) : nullptr;
  if (loader && loader->texture() != ImgTexture) loader->SetTexture(ImgTexture);
  SelectMainPage(page);
}

bool DirectorThemeUIRoot::GetTextBoardAvalible() const {
  for (const char* name : {"SceneShowBoard_On", "SceneShowBoard_OnInside"})
    if (toolkit::Transition* t = mainPanel ? mainPanel->GetTransition(name) : nullptr; t && t->isPlaying())
      return false;
  return true;
}

// --- Voice replay ---

void DirectorThemeUIRoot::SetReplayVoiceInTextBoard(const std::string& l2dVoice) {
  if (!btnReplayInTextBoard) return;
  if (!l2dVoice.empty()) btnReplayInTextBoard->data = l2dVoice;
  btnReplayInTextBoard->SetVisible(!l2dVoice.empty());
}

void DirectorThemeUIRoot::ReplayVoiceInTextBoard() {
  if (!replayVoiceRes || !btnReplayInTextBoard || btnReplayInTextBoard->data.empty()) return;
  if (replayVoiceRes->SetClip("Sound/Voice/" + btnReplayInTextBoard->data)) replayVoiceRes->Play();
}

}  // namespace koma::game
