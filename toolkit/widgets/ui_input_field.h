// UIInputField: a text the player edits while it has the focus (a click on it gives the
// focus, a click elsewhere takes it). Typing comes from the engine's typed text (UTF-8, as
// the platform's text input delivers it, no input-method window of ours); Backspace,
// Delete, Left, Right, Home and End edit and move the caret. onChanged runs after each edit
// by the player, not when code sets the text. The prompt shows, faded, while it is empty.
#pragma once

#include <string>

#include "toolkit/core/ui_elements.h"

namespace koma::engine {
class Input;
}

namespace koma::toolkit {

class UIInputField : public UIText {
 public:
  UIInputField() : UIText(ElementKind::kInput) {}

  std::string prompt;
  int maxLength = 0;       // characters; 0: no limit
  bool singleLine = true;  // line breaks are not typed

  void SetText(std::string text) override;  // the caret goes to the end
  size_t caret() const { return caret_; }   // byte offset into the text
  bool focused() const { return focused_; }
  void SetFocused(bool on);

  // Applies this frame's typing and editing keys; true when the text changed.
  bool HandleInput(const engine::Input& input, float deltaTime);

  EventListeners onChanged;

  void Draw(UIDrawContext& context, const Affine2D& toRoot) override;

 protected:
  std::string DisplayedText() const override;

 private:
  bool Insert(std::string_view typed);
  size_t caret_ = 0;
  bool focused_ = false;
  float blink_ = 0;
};

}  // namespace koma::toolkit
