// KeyFocus: the button that keyboard or pad focus is on, in one UI root.
//
// A mouse player never sees it: focus appears at the first arrow key or Tab, and goes away
// when the pointer moves or a mouse button goes down. The first press shows it on the screen's
// start button without moving: on a question (every button that can be pressed sits beside the
// escape button in a box smaller than half the frame: a confirmation), the escape button, which
// is its safe answer; elsewhere the first
// button in tree order that is not the escape button (the way back is no place to start). The arrows then move it to
// the nearest button that way, Tab and Shift+Tab through the tree order (focus_moves.h); Return, Keypad Enter and Space
// press it as a click does (Alt+Return stays the full-screen key). A slider takes focus too: Left and Right then move
// its value a step, as the player's own change. An arrow that finds nothing more that way inside a scrolling list
// scrolls the list a step and looks again, so every slot of a long grid can be reached.
//
// Focus only lands on a control the pointer could click: shown, touchable and not greyed (its
// ancestors too), not faded out, with something drawn (an invisible click area is no button
// to the player), and on top at its centre, so a dialog over a panel keeps focus to itself.
// When the focused button stops being one (its panel closed, a dialog covers it), focus goes:
// after the player pressed it by key, onto the start button of what is on the screen now (the
// panel or dialog it opened, as soon as that can be pressed); otherwise it is hidden.
//
// Each time focus lands on a control, the engine's KeyFocusListener, if one is set, is told the
// control's text, so that whoever reads focus out (self-voicing) needs no hook in every panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "toolkit/core/focus_moves.h"

namespace koma::toolkit {

class UIComponent;
class UIDrawContext;
class UIObject;
class UIRoot;
struct FocusKeys;

// An engine service: told the text of each control keyboard or pad focus lands on ("" for a
// control without one).
struct KeyFocusListener {
  std::function<void(const std::string& text)> onFocus;
};

class KeyFocus {
 public:
  explicit KeyFocus(UIRoot& root) : root_(root) {}
  ~KeyFocus();

  // One frame: the pointer, a mouse button or the wheel hides focus; the keys move and press it.
  void Step(const engine::Input& input);
  // The ring around the focused button, over the whole tree.
  void Draw(UIDrawContext& context) const;

  // The button or slider focus is shown on, or null.
  UIComponent* focused() const;
  // The name of the focused button's path for reports ("" when none is shown).
  std::string focusedPath() const;

 private:
  std::vector<UIComponent*> Candidates();
  UIComponent* StartButton(const std::vector<UIComponent*>& candidates) const;
  void FollowOrDrop(const std::vector<UIComponent*>& candidates);
  void Navigate(const std::vector<UIComponent*>& candidates, const FocusKeys& keys);
  void Move(const std::vector<UIComponent*>& candidates, FocusMove move);
  bool MoveAmong(const std::vector<UIComponent*>& candidates, FocusMove move);
  void Press();
  void SetFocus(UIComponent* control);

  UIRoot& root_;
  std::weak_ptr<UIObject> focus_;
  bool follow_ = false;  // pressed by key: focus follows onto what the press brought up
  bool pointerKnown_ = false;
  engine::Vec2 lastPointer_{};
};

}  // namespace koma::toolkit
