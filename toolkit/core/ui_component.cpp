// Components with controllers and transitions; buttons.
#include "toolkit/core/ui_component.h"

#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit {

// Gives a component its named controllers and transitions, and turns a button's input into a look.
// Lookups go by name and return null when nothing matches; text and icon are passed on to the
// children named "title" and "icon", and without such a child they read as empty and setting them
// does nothing. A button's input methods change their flags and then call ShowState, which picks
// one controller page from all the flags together.
UIComponent::~UIComponent() {
  // Transitions stop before the elements they move go away.
  for (auto& t : transitions_) t->Stop(false);
}

Controller* UIComponent::GetController(std::string_view controllerName) const {
  for (auto& c : controllers_)
    if (c->name() == controllerName) return c.get();
  return nullptr;
}

Controller* UIComponent::AddController(std::string controllerName, std::vector<std::string> pages) {
  controllers_.push_back(std::make_unique<Controller>(this, std::move(controllerName), std::move(pages)));
  // The vector holds pointers, so the address returned stays valid when more controllers are
  // added.
  return controllers_.back().get();
}

Transition* UIComponent::GetTransition(std::string_view transitionName) const {
  for (auto& t : transitions_)
    if (t->name() == transitionName) return t.get();
  return nullptr;
}

Transition* UIComponent::AddTransition(std::string transitionName) {
  transitions_.push_back(std::make_unique<Transition>(toolkit(), std::move(transitionName)));
  return transitions_.back().get();
}

void UIButton::SetSelected(bool on) {
  selected_ = on;
  ShowState();
}

std::string UIComponent::text() const {
  UIObject* title = GetChild("title");
  return title ? title->text() : std::string();
}

void UIComponent::SetText(std::string title) {
  if (UIObject* t = GetChild("title")) t->SetText(std::move(title));
}

std::string UIComponent::icon() const {
  UIObject* i = GetChild("icon");
  return i ? i->icon() : std::string();
}

void UIComponent::SetIcon(std::string url) {
  if (UIObject* i = GetChild("icon")) i->SetIcon(std::move(url));
}

void UIButton::OnRollOver() {
  hovered_ = true;
  ShowState();
}

void UIButton::OnRollOut() {
  hovered_ = false;
  // Leaving also ends the pressed look, and coming back with the button still held does not
  // restore it.
  down_ = false;
  ShowState();
}

void UIButton::SetKeyFocused(bool on) {
  keyFocused_ = on;
  ShowState();
}

void UIButton::OnPointerDown(UIRoot&, Vec2) {
  down_ = true;
  ShowState();
}

void UIButton::OnPointerUp(UIRoot&, Vec2) {
  down_ = false;
  ShowState();
}

void UIButton::OnClickInternal(UIEvent& event) {
  if (greyed()) {
    event.stopped = true;  // a greyed button reports no click
    return;
  }
  // In the other modes a click leaves the selection alone, and it changes through SetSelected.
  if (mode == ButtonMode::kCheck) SetSelected(!selected_);
}

void UIButton::ShowState() {
  // A greyed button keeps its last page, though its flags go on changing; the next call after it
  // is ungreyed shows them.
  if (greyed()) return;
  Controller* look = GetController("button");
  if (!look) return;
  // The order is the priority: a selected button under the pointer shows "selected", not "over",
  // and a press outranks both.
  std::string_view page = down_ ? "down" : selected_ ? "selected" : hovered_ || keyFocused_ ? "over" : "up";
  if (page == "selected" && look->PageIndex(page) < 0) page = "down";  // looks without a page of their own
  look->SetSelectedPage(page);
}

}  // namespace koma::toolkit
