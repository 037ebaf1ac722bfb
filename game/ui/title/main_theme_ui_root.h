// MainThemeUIRoot: the controller of the title scene's UI panel.
//
// It wires the title's buttons: "BtnStart" opens the load menu (page "LoadMainIn" of the main
// panel's "mainCtrl", scrolling the slot grid to its top), "BtnConfig" the settings
// ("ConfigMainIn"), "BtnCG" the gallery ("CGMainIn"); each panel's "BtnReturn" closes it
// ("…Out"). While a panel is open its button's highlight frame ("MainThemeBtnFrame", controller
// "button") stays at "Hold"; leaving the button with the pointer takes it away ("Out") only
// when its panel is not open. "BtnMakerPage1" and "BtnMakerPage2" open the maker's pages named
// by game.ini ([game] maker_page_1, maker_page_2) in the system browser; a button without an
// address is hidden.
//
// "BtnExit" and a platform quit request (the window closed) open the quit confirmation
// "QuitPanelMain" of the package "AVGUI" in "TopBlock": its "BtnOk" quits, its "BtnReturn"
// selects "Out" and removes it 0.2 s later, closing the gallery's CG viewer too (CGDisplayPanel,
// skipped when the scene has no gallery). Handlers are attached once per button, so opening the
// confirmation again never makes a click count twice.
//
// It sits on the title's UI object with the UI panel and finds the slot grid (SaveGridPanel) and
// the gallery on the same object. Main thread only; no per-frame work.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace koma::toolkit {
class Controller;
class UIButton;
class UIComponent;
class UIObject;
}  // namespace koma::toolkit

namespace koma::game {

class MainThemeUIRoot : public engine::Component {
  KOMA_COMPONENT(MainThemeUIRoot)

 public:
  toolkit::UIComponent* mainPanel = nullptr;
  toolkit::Controller* mainCtrl = nullptr;
  toolkit::UIButton *btnStart = nullptr, *btnConfig = nullptr, *btnCG = nullptr, *btnExit = nullptr,
                    *btnMakerPage1 = nullptr, *btnMakerPage2 = nullptr;
  toolkit::UIButton *btnReturnInLoadMain = nullptr, *btnReturnInConfigMain = nullptr, *btnReturnInCGMain = nullptr;
  toolkit::UIObject* topBlockForPopPanel = nullptr;
  std::shared_ptr<toolkit::UIComponent> popPanel;  // the quit confirmation
  toolkit::Controller* popPanelCtrl = nullptr;
  toolkit::UIButton *btnPopPanelOk = nullptr, *btnPopPanelReturn = nullptr;
  bool reallyQuit = false;  // the player confirmed quitting

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::FieldVisitor& v) override;

  // The highlight frame of a title button: "Hold" or "Out".
  static void SetFrame(toolkit::UIButton* button, const char* page);

 private:
  void FindPanel();
  void MainBtnFunc();
  void AttachMakerPage(toolkit::UIButton* button, const char* settingKey);
  void SelectMainPage(const char* page);
  bool PageSelected(const char* page) const;

  void OnBtnStart();
  void OnBtnStartOut();
  void OnLoadMainReturn();
  void OnBtnConfig();
  void OnBtnConfigOut();
  void OnConfigMainReturn();
  void OnBtnCG();
  void OnBtnCGOut();
  void OnCGMainReturn();
  void OnBtnExitOut();

  void QuitPopPanelFunc();
  void OnPopOk();
  void OnPopReturn();
  void ClosePopPanelFunc();
  bool OnQuitRequest();

  int quitHandler_ = 0;
};

}  // namespace koma::game
