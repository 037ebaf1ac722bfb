// LoadMainUICtrl: the load menu's tab buttons.
#include "game/ui/title/load_main_ui_ctrl.h"

#include "game/director/director_text_ctrl_links.h"
#include "game/ui/ingame/ingame_ui_peers.h"
#include "toolkit/core/ui_component.h"

namespace koma::game {

// Switches the load menu between its tabs by choosing pages of one controller. Start finds the
// panel, its controller and the buttons, and hooks up each button it finds; later clicks go
// through SelectTab. The first page is set directly, without the detour that SelectTab takes. A
// missing panel leaves the controller and buttons null, and the menu then does nothing.
void LoadMainUICtrl::Start() {
  toolkit::UIComponent* root = UIPanelRootOf(gameObject());
  panelOnDisp = root ? root->GetChild("LoadMainPanel") : nullptr;
  auto* panel = dynamic_cast<toolkit::UIComponent*>(panelOnDisp);
  panelOnDispCtrl = panel ? panel->GetController("loadMainCtrl") : nullptr;
  if (panelOnDispCtrl) panelOnDispCtrl->SetSelectedPage("Con");
  auto button = [this](const char* name) {
    return panelOnDisp ? dynamic_cast<toolkit::UIButton*>(panelOnDisp->GetChild(name)) : nullptr;
  };
  btnCon = button("BtnCon");
  btnScene = button("BtnScene");
  btnLoad = button("BtnLoad");
  if (btnCon) btnCon->onClick.Add(this, &LoadMainUICtrl::OnBtnCon);
  if (btnScene) btnScene->onClick.Add(this, &LoadMainUICtrl::OnBtnScene);
  if (btnLoad) btnLoad->onClick.Add(this, &LoadMainUICtrl::OnBtnLoad);
}

void LoadMainUICtrl::SelectTab(const char* page) {
  if (!panelOnDispCtrl) return;
  panelOnDispCtrl->SetSelectedPage("Clear");
  panelOnDispCtrl->SetSelectedPage(page);
}

void LoadMainUICtrl::OnBtnLoad() {
  // The grid goes back to its top before its page is selected, so the tab does not open at the old
  // scroll position.
  if (auto* grid = FindComponentAs<SaveGridPanel>(&gameObject())) grid->ResetScrollPaneForGirdList();
  SelectTab("Load");
}

}  // namespace koma::game
