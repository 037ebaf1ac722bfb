// LoadMainUICtrl: the tabs of the title's load menu "LoadMainPanel": "BtnCon" continue,
// "BtnScene" scene replay, "BtnLoad" the slot grid (which it also scrolls to its top through
// the SaveGridPanel on the same object, when there is one). Each choice passes through the
// page "Clear" of "loadMainCtrl", so that choosing the open tab plays its page change again.
// "Con" is selected when it starts. Main thread only; no per-frame work.
#pragma once

#include "engine/core/component.h"

namespace koma::toolkit {
class Controller;
class UIButton;
class UIObject;
}  // namespace koma::toolkit

namespace koma::game {

class LoadMainUICtrl : public engine::Component {
  KOMA_COMPONENT(LoadMainUICtrl)

 public:
  toolkit::UIObject* panelOnDisp = nullptr;
  toolkit::Controller* panelOnDispCtrl = nullptr;
  toolkit::UIButton *btnCon = nullptr, *btnScene = nullptr, *btnLoad = nullptr;

  void Start() override;

 private:
  void SelectTab(const char* page);
  void OnBtnCon() { SelectTab("Con"); }
  void OnBtnScene() { SelectTab("Scene"); }
  void OnBtnLoad();
};

}  // namespace koma::game
