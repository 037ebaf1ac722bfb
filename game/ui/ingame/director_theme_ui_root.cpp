// DirectorThemeUIRoot: start-up, the button bar, the full panels and the interruption protocol.
#include "game/ui/ingame/director_theme_ui_root.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/keys.h"
#include "engine/render/texture.h"
#include "game/data/player/user_io_link.h"
#include "game/data/story/db_rs_load_link.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/director/type_writer_effect.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game {
namespace {

// Seconds after uncovering the story until remembered auto mode comes back.
constexpr double kAutoModeResumeDelay = 2.0;

// A null parent, a path that leads nowhere and a child that is not a button all give null. Callers
// therefore store the result unchecked, and OnClick and ShowLook skip a null button.
toolkit::UIButton* ButtonAt(toolkit::UIObject* parent, const char* path) {
  return parent ? dynamic_cast<toolkit::UIButton*>(parent->FindChild(path)) : nullptr;
}

// Plays a bar button's lit or unlit look ("AutoOn", "AutoOff") when `lit` differs from the look
// it shows.
void ShowLook(toolkit::UIButton* button, bool lit, bool& shownLit) {
  // LateUpdate leads here every frame, so this early return keeps the transition from restarting
  // each time. The new state is stored even when the button or its transition is absent, so a
  // missing look is not tried again until the state flips.
  if (lit == shownLit) return;
  shownLit = lit;
  if (toolkit::Transition* look = button ? button->GetTransition(lit ? "AutoOn" : "AutoOff") : nullptr) look->Play();
}

// Handler is deduced, so the same helper takes handlers with or without an event parameter. A
// button the package lacks is passed over and the others still get wired.
template <class Handler>
void OnClick(toolkit::UIButton* button, DirectorThemeUIRoot* owner, Handler handler) {
  if (button) button->onClick.Add(owner, handler);
}

}  // namespace

void DirectorThemeUIRoot::Reflect(engine::FieldVisitor& v) {
  v.Field("autoStateReg", autoStateReg);
  v.Field("ReadingStateEn", ReadingStateEn);
  v.Field("reallyQuit", reallyQuit);
  v.Field("isMenuEn", isMenuEn);
}

// The order matters: MainBtnFunc finds its buttons through mainPanel, so the panel must be looked
// up first. ImgTexture starts as a 1x1 texture because ShowSceneBoard loads into it without a null
// check.
void DirectorThemeUIRoot::Start() {
  FindLinks();
  ImgTexture = engine::Texture::Create(1, 1);

  mainPanel = UIPanelRootOf(gameObject());
  if (mainPanel) {
    mainCtrl = mainPanel->GetController("mainCtrl");
    sceneShowBoard = mainPanel->GetChild("SceneShowBoard");
    topBlockForPopPanel = mainPanel->GetChild("TopBlock");
  }
  if (mainCtrl) mainCtrl->onChanged.Add(this, &DirectorThemeUIRoot::OnMainPageChanged);
  CreatePopPanels();
  MainBtnFunc();
  // The lambda captures this, so the handler must not outlive the component. OnDestroy removes it
  // by the id kept here.
  quitHandler_ = engine().app.AddQuitHandler([this] { return OnQuitRequest(); });
}

void DirectorThemeUIRoot::Update() { PlayerKeysStep(); }

// Records what covers the story for PlayerKeysStep to use in the next frame. With a panel, pop-up,
// movie or story pause, `free` is false and all three flags drop, so neither Escape nor a right
// click does anything here.
void DirectorThemeUIRoot::LateUpdate() {
  ShowToggleLooks();
  const bool free = !PanelOrPopUpShown() && !movieOnScreen_ && !(directorCtrl && directorCtrl->isStoryPaused());
  menuOpen_ = free && isMenuEn;
  hidden_ = free && InterfaceHidden();
  // ReadingStateEn is tested as well because Stop clears it in the click handler itself, whether
  // or not the new cover is visible yet.
  uncovered_ = free && !isMenuEn && !hidden_ && ReadingStateEn;
}

void DirectorThemeUIRoot::PlayerKeysStep() {
  const engine::Input& in = engine().input;
  if (in.GetKeyDown(engine::Key::kEscape)) {
    // The branches test last frame's flags, not the live state. OnBtnMenu sets isMenuEn at once,
    // yet the same press cannot fall through and close the menu again.
    if (uncovered_) OnBtnMenu();
    else if (menuOpen_) OnBGClickCheck();
    else if (hidden_) OnBtnRestoreUI();
  }
  // The release that follows lands on "BtnRestoreUI", which was not pressed: it restores nothing.
  if (in.GetMouseButtonDown(engine::MouseButton::kRight) && uncovered_) OnBtnHideUI();
  // The flags stay down until LateUpdate works them out again from the state this press has left.
  if (in.GetKeyDown(engine::Key::kEscape) || in.GetMouseButtonDown(engine::MouseButton::kRight))
    uncovered_ = menuOpen_ = hidden_ = false;  // one action per press
}

// A pop-up counts for as long as it is a child of "TopBlock". One that is closing therefore still
// counts for the 0.2 s until ClosePopPanelFunc removes it.
bool DirectorThemeUIRoot::PanelOrPopUpShown() const {
  if (topBlockForPopPanel && !topBlockForPopPanel->children().empty()) return true;
  // Visibility decides here, not the selected page, so a panel on its "Out" page counts until it
  // is actually invisible.
  for (const char* panel : {"SaveMainPanel", "ReviewMainPanel", "ConfigMainPanel"})
    if (toolkit::UIObject* shown = mainPanel ? mainPanel->GetChild(panel) : nullptr; shown && shown->visible())
      return true;
  return false;
}

bool DirectorThemeUIRoot::InterfaceHidden() const { return btnRestoreUI && btnRestoreUI->visible(); }

// The flag is the inverse of the argument: `shown` false means a movie is playing, and LateUpdate
// then keeps the player's keys idle.
void DirectorThemeUIRoot::ShowTextBoardOverMovie(bool shown) {
  movieOnScreen_ = !shown;
  if (toolkit::UIComponent* bar = TextBoardBar(mainPanel)) bar->SetVisible(shown);
}

void DirectorThemeUIRoot::OnDestroy() {
  // Zero stands for no registered handler, so a component destroyed before Start has nothing to
  // remove.
  if (quitHandler_) engine().app.RemoveQuitHandler(quitHandler_);
  quitHandler_ = 0;
}

void DirectorThemeUIRoot::FindLinks() {
  dataBase = scene().FindWithTag("DataBase");
  if (engine::GameObject* replay = scene().FindWithTag("ReplayVoice"))
    replayVoiceRes = replay->GetComponent<engine::AudioSource>();
  // Without the "DataBase" object both links stay null. Their users test for that, so pictures and
  // player records are skipped, not dereferenced.
  rsLink = dataBase ? dataBase->GetComponent<DBRsLoadLink>() : nullptr;
  userIOLink_ = dataBase ? dataBase->GetComponent<UserIOLink>() : nullptr;
  directorCtrl = FindDirectorRequests(scene());
  typeWriter_ = gameObject().GetComponent<TypeWriterEffect>();
}

// The pop-ups are created once and held by shared pointers. Removing one from "TopBlock" does not
// destroy it, and the same object is added again at the next opening.
void DirectorThemeUIRoot::CreatePopPanels() {
  toolkit::UIPackages& packages = toolkit::UIToolkit::Of(engine()).packages();
  auto create = [&](const char* name, std::shared_ptr<toolkit::UIComponent>& panel, toolkit::Controller*& ctrl) {
    panel = packages.CreateObject("AVGUI", name);
    ctrl = panel ? panel->GetController("PopCtrl") : nullptr;
  };
  create("HomePanelMain", homePopPanel, homePopPanelCtrl);
  create("QuitPanelMain", quitPopPanel, quitPopPanelCtrl);
  create("ADsPanelMain", adsPopPanel, adsPopPanelCtrl);
}

toolkit::UIButton* DirectorThemeUIRoot::BarButton(const char* name) const {
  return ButtonAt(TextBoardBar(mainPanel), name);
}

void DirectorThemeUIRoot::MainBtnFunc() {
  btnSave = BarButton("BtnSave");
  btnReview = BarButton("BtnReview");
  btnHome = BarButton("BtnHome");
  btnExit = BarButton("BtnExit");
  btnCfg = BarButton("BtnCfg");
  btnAutoText = BarButton("BtnAutoText");
  btnReplayInTextBoard = BarButton("BtnReplayInTextBoard");
  btnMenu = BarButton("BtnMenu");
  btnHideUI = BarButton("BtnHideUI");
  btnRestoreUI = BarButton("BtnRestoreUI");
  btnSkipText = BarButton("BtnSkipText");
  btnQuickSave = BarButton("BtnQuickSave");
  btnQuickLoad = BarButton("BtnQuickLoad");
  toolkit::UIComponent* bar = TextBoardBar(mainPanel);
  BGClickCheck = bar ? bar->GetChild("BGClickCheck") : nullptr;
  menuCtrl = bar ? bar->GetController("MenuCtrl") : nullptr;
  // The return buttons belong to the full panels, not to the bar, so they are searched by path
  // from the main panel.
  btnReturnInSaveMain = ButtonAt(mainPanel, "SaveMainPanel/BtnReturn");
  btnReturnInReviewMain = ButtonAt(mainPanel, "ReviewMainPanel/BtnReturn");
  btnReturnInConfigMain = ButtonAt(mainPanel, "ConfigMainPanel/BtnReturn");

  OnClick(btnSave, this, &DirectorThemeUIRoot::OnBtnSave);
  OnClick(btnReturnInSaveMain, this, &DirectorThemeUIRoot::OnSaveMainReturn);
  OnClick(btnReview, this, &DirectorThemeUIRoot::OnBtnReview);
  OnClick(btnReturnInReviewMain, this, &DirectorThemeUIRoot::OnReviewMainReturn);
  OnClick(btnCfg, this, &DirectorThemeUIRoot::OnBtnCfg);
  OnClick(btnReturnInConfigMain, this, &DirectorThemeUIRoot::OnConfigMainReturn);
  OnClick(btnHome, this, &DirectorThemeUIRoot::OnBtnHome);
  OnClick(btnExit, this, &DirectorThemeUIRoot::OnBtnExit);
  OnClick(btnAutoText, this, &DirectorThemeUIRoot::OnBtnAutoText);
  OnClick(btnSkipText, this, &DirectorThemeUIRoot::OnBtnSkipText);
  OnClick(btnHideUI, this, &DirectorThemeUIRoot::OnBtnHideUI);
  OnClick(btnRestoreUI, this, &DirectorThemeUIRoot::OnBtnRestoreUI);
  if (btnRestoreUI) btnRestoreUI->onRightClick.Add(this, &DirectorThemeUIRoot::OnBtnRestoreUI);
  OnClick(btnMenu, this, &DirectorThemeUIRoot::OnBtnMenu);
  OnClick(btnQuickSave, this, &DirectorThemeUIRoot::OnBtnQuickSave);
  OnClick(btnQuickLoad, this, &DirectorThemeUIRoot::OnBtnQuickLoad);
  if (BGClickCheck) BGClickCheck->onClick.Add(this, &DirectorThemeUIRoot::OnBGClickCheck);
  OnClick(btnReplayInTextBoard, this, &DirectorThemeUIRoot::ReplayVoiceInTextBoard);
}

void DirectorThemeUIRoot::SelectMainPage(const char* page) {
  if (mainCtrl) mainCtrl->SetSelectedPage(page);
}

// The text board's pages show or hide the area that brings the hidden interface back.
void DirectorThemeUIRoot::OnMainPageChanged() {
  if (!btnRestoreUI || !mainCtrl) return;
  const std::string& page = mainCtrl->selectedPage();
  // Pages outside these three, such as "SaveMainIn", leave the button's visibility as it was.
  if (page == "DirectorTextOut") btnRestoreUI->SetVisible(true);
  else if (page == "DirectorTextIn" || page == "DirectorTextInit") btnRestoreUI->SetVisible(false);
}

void DirectorThemeUIRoot::TextBoardInit() { SelectMainPage("DirectorTextInit"); }
void DirectorThemeUIRoot::TextBoardFadeIn() { SelectMainPage("DirectorTextIn"); }
void DirectorThemeUIRoot::TextBoardFadeOut() { SelectMainPage("DirectorTextOut"); }

// --- The interruption protocol ---

void DirectorThemeUIRoot::Stop() {
  // Calling Stop twice is harmless. The first call sets autoStateReg and switches auto mode off;
  // the second finds it off and returns early, so the remembered state survives.
  StopAutoModeWhenInterrupt();
  StopReadingWhenInterrupt();
}

void DirectorThemeUIRoot::Resume() {
  // Each Resume starts its own timer. When two are pending, the first to fire uses up autoStateReg
  // and the second finds it false and does nothing.
  Invoke([this] { ResumeAutoModeWhenInterrupt(); }, kAutoModeResumeDelay);
  ResumeReadingWhenInterrupt();
}

void DirectorThemeUIRoot::StopAutoModeWhenInterrupt() {
  if (!typeWriter_ || !typeWriter_->GetAutoModeState()) return;
  autoStateReg = true;
  typeWriter_->SetAutoModeEn(false);
}

void DirectorThemeUIRoot::ResumeAutoModeWhenInterrupt() {
  if (!autoStateReg) return;
  autoStateReg = false;
  if (typeWriter_) typeWriter_->SetAutoModeEn(true);
}

void DirectorThemeUIRoot::RecordFurthestCutIfNew() {
  // The record is updated only when the director reports a new cut, so saving or leaving while
  // rereading does not touch it.
  if (directorCtrl && directorCtrl->isIntoNewCut() && userIOLink_)
    userIOLink_->UpdateLastAchievedInfo(directorCtrl->GetLastCut());
}

// --- The bar and the full panels ---

void DirectorThemeUIRoot::OnBtnSave() {
  RecordFurthestCutIfNew();
  if (auto* grid = FindComponentAs<SaveGridPanel>(&gameObject())) grid->ResetScrollPaneForGirdList();
  SelectMainPage("SaveMainIn");
  Stop();
}

void DirectorThemeUIRoot::OnSaveMainReturn() {
  SelectMainPage("SaveMainOut");
  Resume();
}

void DirectorThemeUIRoot::OnBtnReview() {
  if (auto* backlog = FindComponentAs<ReviewTextPanel>(&gameObject())) backlog->ReviewTextInit();
  SelectMainPage("ReviewMainIn");
  Stop();
}

void DirectorThemeUIRoot::OnReviewMainReturn() {
  SelectMainPage("ReviewMainOut");
  Resume();
}

void DirectorThemeUIRoot::OnBtnCfg() {
  SelectMainPage("ConfigMainIn");
  Stop();
}

void DirectorThemeUIRoot::OnConfigMainReturn() {
  SelectMainPage("ConfigMainOut");
  Resume();
}

// UsePopPanel must come before HomePopPanelFunc, because opening the confirmation works on
// whatever popPanel holds. The Stop here is matched by the Resume in OnPopReturn when the player
// declines.
void DirectorThemeUIRoot::OnBtnHome() {
  RecordFurthestCutIfNew();
  Stop();
  UsePopPanel(homePopPanel);
  HomePopPanelFunc();
}

// OnQuitRequest also calls this while reallyQuit is false, so it serves both the bar button and a
// closed window.
void DirectorThemeUIRoot::OnBtnExit() {
  RecordFurthestCutIfNew();
  Stop();
  UsePopPanel(quitPopPanel);
  QuitPopPanelFunc();
}

void DirectorThemeUIRoot::OnBtnAutoText() {
  if (!typeWriter_) return;
  typeWriter_->SetAutoModeEn(!typeWriter_->GetAutoModeState());
  ShowToggleLooks();
}

void DirectorThemeUIRoot::OnBtnSkipText() {
  if (!directorCtrl) return;
  directorCtrl->SetSkipMode(!directorCtrl->GetSkipMode());
  ShowToggleLooks();
}

void DirectorThemeUIRoot::ShowToggleLooks() {
  // With auto mode on, a cover makes GetAutoModeState false but autoStateReg true. The result is
  // still lit, equal to autoLookLit_, and no transition plays.
  ShowLook(btnAutoText, typeWriter_ && (typeWriter_->GetAutoModeState() || autoStateReg), autoLookLit_);
  ShowLook(btnSkipText, directorCtrl && directorCtrl->GetSkipMode(), skipLookLit_);
}

void DirectorThemeUIRoot::OnBtnHideUI() {
  // Selecting this page makes OnMainPageChanged show btnRestoreUI, whose click or right click
  // leads back through OnBtnRestoreUI.
  SelectMainPage("DirectorTextOut");
  Stop();
}

void DirectorThemeUIRoot::OnBtnRestoreUI() {
  SelectMainPage("DirectorTextIn");
  Resume();
}

void DirectorThemeUIRoot::OnBtnMenu() {
  // A second click on the menu button closes the menu, and the Resume in OnBGClickCheck balances
  // the Stop made on opening.
  if (isMenuEn) return OnBGClickCheck();
  if (menuCtrl) menuCtrl->SetSelectedPage("MenuIn");
  isMenuEn = true;
  Stop();
}

void DirectorThemeUIRoot::OnBtnQuickSave() {
  // The menu closes first, so reading is enabled again before the director acts. Remembered auto
  // mode is still waiting for its delay at that point.
  OnBGClickCheck();
  if (directorCtrl) directorCtrl->QuickSave();
}

void DirectorThemeUIRoot::OnBtnQuickLoad() {
  OnBGClickCheck();
  if (directorCtrl) directorCtrl->QuickLoad();
}

void DirectorThemeUIRoot::OnBGClickCheck() {
  // Without this guard, a call with the menu closed would run Resume and enable reading even under
  // another cover.
  if (!isMenuEn) return;
  if (menuCtrl) menuCtrl->SetSelectedPage("MenuOut");
  isMenuEn = false;
  Resume();
}

}  // namespace koma::game
