// What the text board (DirectorTextCtrl), the typewriter (TypeWriterEffect) and the in-game UI
// root (DirectorThemeUIRoot) reach in the story scene, and how they find it.
//
// DirectorRequests is the part of the story director these components call: the director on
// the object tagged "DirectorSystem" implements it, and they find it there by this interface,
// so they need nothing else of the director's class. The UI elements are found in the UI
// panel (toolkit::UIPanel) on the components' own object: the component "BtnDirectorBtm" of
// the panel's root component and, inside it, the text board "DirectorText" with its fields
// "Text" and "Name". Lookups made at start yield null when the scene lacks the object; every
// caller then skips what needs it. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace koma::toolkit {
class UIButton;
class UIComponent;
class UIObject;
class UIText;
}  // namespace koma::toolkit

namespace koma::game {

// The operations the director offers the text board, the typewriter and the in-game UI root.
class DirectorRequests {
 public:
  virtual void onClickForRefresh() = 0;           // advance request from a click on the board
  virtual void SetAutoMode(bool autoModeEn) = 0;  // the typewriter switched auto mode
  virtual void ToShowAds() = 0;                   // the ad offer's OK button
  virtual bool isIntoNewCut() const = 0;          // the current cut lies beyond the furthest reached
  virtual int GetLastCut() const = 0;             // the furthest cut reached
  virtual void SetSkipMode(bool skipModeEn) = 0;  // the bar's skip button: skip as a held Control does
  virtual bool GetSkipMode() const = 0;
  // A held Control or the skip button came to a line not read yet, which the player's setting
  // does not skip: the line is typed as if neither were there, until Control is let go.
  virtual bool SkipStoppedAtUnread() const = 0;
  virtual bool isStoryPaused() const = 0;  // the story waits for a rewarded video
  virtual void QuickSave() = 0;            // the current position into the quick slot
  virtual void QuickLoad() = 0;            // the story opened at the quick slot, if there is one

 protected:
  ~DirectorRequests() = default;
};

// The first live component of `object` that is an `Interface`; null when there is none (or
// no object).
template <class Interface>
Interface* FindComponentAs(const engine::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& component : object->components())
    if (auto* found = dynamic_cast<Interface*>(component.get()); found && !component->destroyed()) return found;
  return nullptr;
}

// The story director: the DirectorRequests of the object tagged "DirectorSystem".
DirectorRequests* FindDirectorRequests(const engine::Scene& scene);

// The root component of the UI panel on `object`; null without a panel or when its component
// could not be made.
toolkit::UIComponent* UIPanelRootOf(const engine::GameObject& object);

// The text board's elements in a panel's root component.
toolkit::UIComponent* TextBoardBar(toolkit::UIComponent* panelRoot);  // "BtnDirectorBtm"
toolkit::UIButton* TextBoardOf(toolkit::UIComponent* panelRoot);      // "BtnDirectorBtm/DirectorText"
toolkit::UIText* TextBoardField(toolkit::UIComponent* panelRoot, std::string_view field);  // "Text", "Name"

}  // namespace koma::game
