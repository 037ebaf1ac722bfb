// PrivacyOnShow: the privacy notice on the title, the panel "PrivacyPanel" of the title's UI
// panel (controller "PopCtrl", pages "In" and "Out") with the policy page in the web view over
// it.
//
// Until the player has accepted the policy (PrivacyXMLCtrl's "PrivacyCheck" is "0") the notice
// opens when the title starts. Its "BtnOk" accepts: the record says "1" at once, on disk, so
// that the answer survives a crash right after; the web view closes and the panel goes "Out".
// Its "BtnReturn" declines: on that first showing the application quits (the record keeps
// "0"); once the notice was opened through the title's "BtnPrivacy", which shows it again at any
// time, it only closes it. Opening again never makes a click count twice.
//
// It sits on the title's UI object with the UI panel and MainThemeUIRoot, and finds the record
// (PrivacyXMLCtrl) and the web view (SampleWebView) on the object tagged "PrivacyShow"; the
// page is handed the UI language stored in the settings. The page lies over the game's own
// drawing, so while a pop-up of the title (the quit confirmation, in "TopBlock") is up, the page
// is hidden. Main thread only.
#pragma once

#include "engine/core/component.h"

namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
}  // namespace koma::toolkit

namespace koma::engine {
class GameObject;
}

namespace koma::services::webview {
class SampleWebView;
}

namespace koma::game {

class PrivacyXMLCtrl;

class PrivacyOnShow : public engine::Component {
  KOMA_COMPONENT(PrivacyOnShow)

 public:
  toolkit::UIComponent* panelOnDisp = nullptr;
  toolkit::Controller* panelOnDispCtrl = nullptr;
  toolkit::UIButton* btnPrivacy = nullptr;
  toolkit::UIButton *btnPopPanelOk = nullptr, *btnPopPanelReturn = nullptr;
  engine::GameObject* PrivacyShowObj = nullptr;
  int privacyCheck = 0;

  void Start() override;
  void Update() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  PrivacyXMLCtrl* Record() const;
  services::webview::SampleWebView* PolicyView() const;
  void OnBtnPrivacy();
  void FindPanel();
  void StartDisplayTask();
  void OpenPanel();
  void OnBtnOk();
  void OnBtnReturn();
  void ClosePanel();
};

}  // namespace koma::game
