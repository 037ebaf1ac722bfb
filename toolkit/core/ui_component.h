// UIComponent: an instance of a component of a UI package, with its controllers and its
// named transitions; and UIButton, the component that reacts to the pointer.
//
// A button shows its state through its own controller "button" when that controller has
// pages of these names: "up", "over" (pointer on it, or keyboard focus), "down" (pressed),
// "selected" (a check button that is on). A check button toggles `selected` on each click; a greyed button
// neither changes its look nor reports clicks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "toolkit/core/controller.h"
#include "toolkit/core/transition.h"
#include "toolkit/core/ui_object.h"

namespace koma::toolkit {

class UIComponent : public UIObject {
 public:
  explicit UIComponent(ElementKind kind = ElementKind::kComponent) : UIObject(kind) {}
  ~UIComponent() override;

  // The package and component it was made from (empty for components made in code).
  std::string packageName, componentName;

  Controller* GetController(std::string_view controllerName) const;
  Controller* AddController(std::string controllerName, std::vector<std::string> pages);
  const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }
  Transition* GetTransition(std::string_view transitionName) const;
  Transition* AddTransition(std::string transitionName);
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }

  // The title is the text of the child "title", the icon the picture of the child "icon".
  std::string text() const override;
  void SetText(std::string title) override;
  std::string icon() const override;
  void SetIcon(std::string url) override;

  bool hitsOwnRect() const override { return hitArea_; }
  void SetHitsOwnRect(bool on) { hitArea_ = on; }

 private:
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  bool hitArea_ = true;
};

enum class ButtonMode { kCommon, kCheck };
inline constexpr auto kButtonModeNames =
    engine::MakeEnumNames<ButtonMode>({{ButtonMode::kCommon, "common"}, {ButtonMode::kCheck, "check"}});

class UIButton : public UIComponent {
 public:
  UIButton() : UIComponent(ElementKind::kButton) {}

  ButtonMode mode = ButtonMode::kCommon;
  bool selected() const { return selected_; }
  void SetSelected(bool on);
  bool hovered() const { return hovered_; }
  bool pressed() const { return down_; }
  // Keyboard or pad focus is on it (key_focus.h): it looks as it does under the pointer.
  void SetKeyFocused(bool on);
  bool keyFocused() const { return keyFocused_; }

  void OnRollOver() override;
  void OnRollOut() override;
  void OnPointerDown(UIRoot&, Vec2) override;
  void OnPointerUp(UIRoot&, Vec2) override;
  void OnClickInternal(UIEvent&) override;

 private:
  void ShowState();
  bool selected_ = false, hovered_ = false, down_ = false, keyFocused_ = false;
};

}  // namespace koma::toolkit
