// MainThemeUIRoot: the title's buttons, their highlight frames and the quit confirmation.
#include "game/ui/title/main_theme_ui_root.h"

#include "engine/core/engine.h"
#include "game/data/player/pref_keys.h"
#include "game/director/director_text_ctrl_links.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "game/ui/title/title_ui_peers.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::game {
namespace {

// Seconds between selecting the confirmation's "Out" page and removing it from "TopBlock".
constexpr double kPopPanelRemoveDelay = 0.2;

// Follows a path of names from the parent; null when the parent or the child is missing or the
// child is no button.
toolkit::UIButton* ButtonAt(const toolkit::UIObject* parent, const char* path) {
  return parent ? dynamic_cast<toolkit::UIButton*>(parent->FindChild(path)) : nullptr;
}

// A title button anywhere in the panel (the menu buttons sit in a group of the design).
toolkit::UIButton* TitleButton(const toolkit::UIObject* panel, const char* name) {
  return panel ? dynamic_cast<toolkit::UIButton*>(panel->FindDescendant(name)) : nullptr;
}

}  // namespace

void MainThemeUIRoot::Reflect(engine::FieldVisitor& v) { v.Field("reallyQuit", reallyQuit); }

// FindPanel comes first because MainBtnFunc searches mainPanel. The confirmation is created once
// here and kept in popPanel; it joins the title's UI only when QuitPopPanelFunc adds it to
// "TopBlock".
void MainThemeUIRoot::Start() {
  FindPanel();
  popPanel = toolkit::UIToolkit::Of(engine()).packages().CreateObject("AVGUI", "QuitPanelMain");
  popPanelCtrl = popPanel ? popPanel->GetController("PopCtrl") : nullptr;
  MainBtnFunc();
  // The handler holds a bare this, so it must be removed before the component goes, which
  // OnDestroy does.
  quitHandler_ = engine().app.AddQuitHandler([this] { return OnQuitRequest(); });
}

void MainThemeUIRoot::OnDestroy() {
  if (quitHandler_) engine().app.RemoveQuitHandler(quitHandler_);
  // 0 stands for no handler, so a second call removes nothing.
  quitHandler_ = 0;
}

void MainThemeUIRoot::FindPanel() {
  mainPanel = UIPanelRootOf(gameObject());
  // Without a UI panel mainCtrl and topBlockForPopPanel are not set here; the code that uses them
  // checks for null.
  if (!mainPanel) return;
  mainCtrl = mainPanel->GetController("mainCtrl");
  topBlockForPopPanel = mainPanel->GetChild("TopBlock");
}

void MainThemeUIRoot::MainBtnFunc() {
  btnStart = TitleButton(mainPanel, "BtnStart");
  btnConfig = TitleButton(mainPanel, "BtnConfig");
  btnCG = TitleButton(mainPanel, "BtnCG");
  btnExit = TitleButton(mainPanel, "BtnExit");
  btnMakerPage1 = TitleButton(mainPanel, "BtnMakerPage1");
  btnMakerPage2 = TitleButton(mainPanel, "BtnMakerPage2");
  // Three panels each have a "BtnReturn", so these are found by path; a search by name alone could
  // not tell them apart.
  btnReturnInLoadMain = ButtonAt(mainPanel, "LoadMainPanel/BtnReturn");
  btnReturnInConfigMain = ButtonAt(mainPanel, "ConfigMainPanel/BtnReturn");
  btnReturnInCGMain = ButtonAt(mainPanel, "CGMainPanel/BtnReturn");

  // A null method leaves that event without a handler: the return buttons pass none for rolling
  // out, as they have no highlight frame to release.
  auto attach = [this](toolkit::UIButton* button, void (MainThemeUIRoot::*onClick)(),
                       void (MainThemeUIRoot::*onRollOut)()) {
    if (!button) return;
    if (onClick) button->onClick.Add(this, onClick);
    if (onRollOut) button->onRollOut.Add(this, onRollOut);
  };
  attach(btnStart, &MainThemeUIRoot::OnBtnStart, &MainThemeUIRoot::OnBtnStartOut);
  attach(btnReturnInLoadMain, &MainThemeUIRoot::OnLoadMainReturn, nullptr);
  attach(btnConfig, &MainThemeUIRoot::OnBtnConfig, &MainThemeUIRoot::OnBtnConfigOut);
  attach(btnReturnInConfigMain, &MainThemeUIRoot::OnConfigMainReturn, nullptr);
  attach(btnCG, &MainThemeUIRoot::OnBtnCG, &MainThemeUIRoot::OnBtnCGOut);
  attach(btnReturnInCGMain, &MainThemeUIRoot::OnCGMainReturn, nullptr);
  // A click on this button only opens the confirmation. It never puts the frame on "Hold", so
  // OnBtnExitOut can release it without asking which page is open.
  attach(btnExit, &MainThemeUIRoot::QuitPopPanelFunc, &MainThemeUIRoot::OnBtnExitOut);
  AttachMakerPage(btnMakerPage1, pref_keys::kGameMakerPage1);
  AttachMakerPage(btnMakerPage2, pref_keys::kGameMakerPage2);
}

// The two page buttons share one kind of handler: it depends on nothing of the title but the
// address, so it is keyed by the setting it opens. Leaving either takes the quit button's
// highlight away, as leaving the quit button does.
void MainThemeUIRoot::AttachMakerPage(toolkit::UIButton* button, const char* settingKey) {
  if (!button) return;
  const auto found = engine().settings.find(settingKey);
  const std::string url = found == engine().settings.end() ? std::string() : found->second;
  // A missing setting and an empty one are treated alike: the button is hidden and gets no
  // handlers.
  button->SetVisible(!url.empty());
  if (url.empty()) return;
  engine::Application& app = engine().app;
  // The address is copied into the handler, so a setting changed later has no effect on this
  // button until it is attached again.
  button->onClick.Add(toolkit::HandlerKey(this, settingKey), [&app, url](toolkit::UIEvent&) { app.OpenURL(url); });
  button->onRollOut.Add(this, &MainThemeUIRoot::OnBtnExitOut);
}

// Does nothing when the button, its frame or the frame's controller is missing, so callers need no
// checks of their own.
void MainThemeUIRoot::SetFrame(toolkit::UIButton* button, const char* page) {
  auto* frame = button ? dynamic_cast<toolkit::UIComponent*>(button->GetChild("MainThemeBtnFrame")) : nullptr;
  if (toolkit::Controller* ctrl = frame ? frame->GetController("button") : nullptr) ctrl->SetSelectedPage(page);
}

void MainThemeUIRoot::SelectMainPage(const char* page) {
  if (mainCtrl) mainCtrl->SetSelectedPage(page);
}

// Without a controller no page counts as selected, and the roll-out handlers then release their
// highlight.
bool MainThemeUIRoot::PageSelected(const char* page) const { return mainCtrl && mainCtrl->selectedPage() == page; }

// --- The panels ---

void MainThemeUIRoot::OnBtnStart() {
  if (auto* grid = FindComponentAs<SaveGridPanel>(&gameObject())) grid->ResetScrollPaneForGirdList();
  SetFrame(btnStart, "Hold");
  SelectMainPage("LoadMainIn");
}

void MainThemeUIRoot::OnBtnStartOut() {
  // The highlight stays while the button's panel is open. A click sets "Hold" and selects
  // "LoadMainIn"; the pointer then leaves for the menu and the frame keeps "Hold". After the
  // return the page is "LoadMainOut", and leaving the button gives "Out" again.
  if (!PageSelected("LoadMainIn")) SetFrame(btnStart, "Out");
}

void MainThemeUIRoot::OnLoadMainReturn() {
  // Released here because the pointer is on the return button by now, and the start button's own
  // roll-out has already passed without releasing it.
  SetFrame(btnStart, "Out");
  SelectMainPage("LoadMainOut");
}

void MainThemeUIRoot::OnBtnConfig() {
  SetFrame(btnConfig, "Hold");
  SelectMainPage("ConfigMainIn");
}

void MainThemeUIRoot::OnBtnConfigOut() {
  if (!PageSelected("ConfigMainIn")) SetFrame(btnConfig, "Out");
}

void MainThemeUIRoot::OnConfigMainReturn() {
  SetFrame(btnConfig, "Out");
  SelectMainPage("ConfigMainOut");
}

void MainThemeUIRoot::OnBtnCG() {
  SetFrame(btnCG, "Hold");
  SelectMainPage("CGMainIn");
}

void MainThemeUIRoot::OnBtnCGOut() {
  if (!PageSelected("CGMainIn")) SetFrame(btnCG, "Out");
}

void MainThemeUIRoot::OnCGMainReturn() {
  SetFrame(btnCG, "Out");
  SelectMainPage("CGMainOut");
}

void MainThemeUIRoot::OnBtnExitOut() { SetFrame(btnExit, "Out"); }

// --- The quit confirmation ---

// A quit under way is cancelled by OnQuitRequest's answer, which opens this confirmation.
void MainThemeUIRoot::QuitPopPanelFunc() {
  // Reached both from the quit button and from OnQuitRequest, so it may run while the confirmation
  // is already up or on its way out. Selecting "In" is what tells a pending ClosePopPanelFunc to
  // leave the panel alone.
  if (!popPanel) return;
  if (topBlockForPopPanel) topBlockForPopPanel->AddChild(popPanel);
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("In");
  btnPopPanelOk = ButtonAt(popPanel.get(), "PanelStruct/BtnOk");
  btnPopPanelReturn = ButtonAt(popPanel.get(), "PanelStruct/BtnReturn");
  if (btnPopPanelOk) btnPopPanelOk->onClick.Add(this, &MainThemeUIRoot::OnPopOk);
  if (btnPopPanelReturn) btnPopPanelReturn->onClick.Add(this, &MainThemeUIRoot::OnPopReturn);
}

void MainThemeUIRoot::OnPopOk() {
  // Must be set before Quit: OnQuitRequest reads it, and would otherwise refuse the quit and open
  // the confirmation again.
  reallyQuit = true;
  engine().app.Quit();
}

void MainThemeUIRoot::OnPopReturn() {
  if (popPanelCtrl) popPanelCtrl->SetSelectedPage("Out");
  // The removal waits so that the "Out" page can be seen. For example, "BtnReturn" at 0 s selects
  // "Out"; a new opening at 0.1 s selects "In"; the call at 0.2 s finds "In" and stops.
  Invoke([this] { ClosePopPanelFunc(); }, kPopPanelRemoveDelay);
}

// A confirmation opened again within the 0.2 s stays up.
void MainThemeUIRoot::ClosePopPanelFunc() {
  if (popPanelCtrl && popPanelCtrl->selectedPage() != "Out") return;
  // Only a panel that still hangs in "TopBlock" is taken out. popPanel goes on owning it, so the
  // next opening uses the same object.
  if (popPanel && topBlockForPopPanel && popPanel->parent() == topBlockForPopPanel)
    topBlockForPopPanel->RemoveChild(popPanel.get());
  if (auto* gallery = FindComponentAs<CGDisplayPanel>(&gameObject())) gallery->CloseCGDisplayFunc();
}

bool MainThemeUIRoot::OnQuitRequest() {
  // The first request finds false, opens the confirmation and is refused; after OnPopOk the flag
  // is true and the request passes. Nothing in these methods sets it back.
  if (reallyQuit) return true;
  QuitPopPanelFunc();
  return false;
}

}  // namespace koma::game
