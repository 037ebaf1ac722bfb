// Keyboard and pad focus: which buttons can take it, its moves, its press and its ring.
#include "toolkit/core/key_focus.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "toolkit/core/ui_component.h"
#include "toolkit/core/ui_draw.h"
#include "toolkit/core/ui_root.h"
#include "toolkit/widgets/ui_list.h"
#include "toolkit/widgets/ui_slider.h"

namespace koma::toolkit {

// The keys of a frame that move or press the focus.
struct FocusKeys {
  std::optional<FocusMove> move;  // an arrow
  bool tab = false, shift = false;
  bool press = false;  // Return, Keypad Enter or Space, but not Alt+Return (full screen)
};

namespace {

using engine::Key;

constexpr float kRingGap = 6, kRingWidth = 4;  // design units around the button
constexpr Color kRingColor{0.95f, 0.76f, 0.49f, 1};

// What focus can take: a button with something drawn, or a slider.
UIComponent* Focusable(UIObject& o) {
  // A slider qualifies even without children, while a button needs at least one.
  if (dynamic_cast<UISlider*>(&o)) return static_cast<UIComponent*>(&o);
  auto* button = dynamic_cast<UIButton*>(&o);
  return button && !o.children().empty() ? button : nullptr;
}

// The controls of `o`'s branch in tree order that a pointer could press, as far as their own
// flags and their ancestors' say.
void CollectPressable(UIObject& o, std::vector<UIComponent*>& out) {
  // Returning here skips the whole branch, so one hidden or greyed ancestor rules out everything
  // below it.
  if (!o.shown() || !o.touchable() || o.greyed() || o.alpha() <= 0) return;
  // A control goes in before its descendants, which gives the order that Tab walks and that
  // StartButton searches.
  if (UIComponent* control = Focusable(o)) out.push_back(control);
  for (auto& child : o.children()) CollectPressable(*child, out);
}

FocusKeys FocusKeysOf(const engine::Input& input) {
  FocusKeys keys;
  // Shift and Alt count while held; the other keys count on the frame they go down, so holding one
  // does not repeat it.
  keys.shift = input.GetKey(Key::kLeftShift) || input.GetKey(Key::kRightShift);
  keys.tab = input.GetKeyDown(Key::kTab);
  const bool alt = input.GetKey(Key::kLeftAlt) || input.GetKey(Key::kRightAlt);
  keys.press =
      !alt && (input.GetKeyDown(Key::kReturn) || input.GetKeyDown(Key::kKeypadEnter) || input.GetKeyDown(Key::kSpace));
  // One arrow is taken per frame: with Up and Right going down together, Up wins.
  if (input.GetKeyDown(Key::kUp)) keys.move = FocusMove::kUp;
  else if (input.GetKeyDown(Key::kDown)) keys.move = FocusMove::kDown;
  else if (input.GetKeyDown(Key::kLeft)) keys.move = FocusMove::kLeft;
  else if (input.GetKeyDown(Key::kRight)) keys.move = FocusMove::kRight;
  return keys;
}

// The scrolling list `o` lies in, or null.
UIList* ListOf(UIObject& o) {
  // The search begins at the parent and goes outward past lists that do not clip, so the innermost
  // clipping list is the one found.
  for (UIObject* p = o.parent(); p; p = p->parent())
    if (auto* list = dynamic_cast<UIList*>(p); list && list->clip) return list;
  return nullptr;
}

Rect RootRectOf(const UIObject& o) { return BoundsInRoot(o.LocalToRoot(), o.LocalRect()); }

Vec2 CentreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool Holds(const std::vector<UIComponent*>& candidates, const UIObject* o) {
  return std::find(candidates.begin(), candidates.end(), o) != candidates.end();
}

}  // namespace

KeyFocus::~KeyFocus() = default;

// Focus is held weakly, so a control that has been destroyed reads as null here and needs no
// notice to this class.
UIComponent* KeyFocus::focused() const { return dynamic_cast<UIComponent*>(focus_.lock().get()); }

std::string KeyFocus::focusedPath() const {
  const UIComponent* button = focused();
  if (!button) return {};
  std::string path = button->name;
  // The loop ends before the topmost object, whose name is left out: a button "ok" in "dialog"
  // directly under the root gives "dialog/ok".
  for (const UIObject* p = button->parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
  return path;
}

std::vector<UIComponent*> KeyFocus::Candidates() {
  std::vector<UIComponent*> pressable;
  CollectPressable(root_.root(), pressable);
  // The flags checked so far say nothing about what covers a control, so each one is also
  // hit-tested at its centre.
  std::erase_if(pressable, [&](UIComponent* b) {
    const Vec2 centre = CentreOf(RootRectOf(*b));
    // The far edges are outside the frame: a centre at exactly kDesignWidth is dropped, one at 0
    // stays.
    if (centre.x < 0 || centre.y < 0 || centre.x >= UIRoot::kDesignWidth || centre.y >= UIRoot::kDesignHeight)
      return true;
    UIObject* hit = root_.HitTest(centre);
    // A hit on something inside the control, such as its label, counts as a hit on the control
    // itself.
    return !hit || (hit != b && !b->IsAncestorOf(hit));
  });
  return pressable;
}

UIComponent* KeyFocus::StartButton(const std::vector<UIComponent*>& candidates) const {
  if (candidates.empty()) return nullptr;
  const std::string& escape = root_.escapeButton;
  const auto isEscape = [&](const UIComponent* b) { return b->name == escape; };
  const auto safe = std::find_if(candidates.begin(), candidates.end(), isEscape);
  if (safe == candidates.end()) return candidates.front();
  // A question: a box smaller than half the frame holding every button that can be pressed.
  const UIObject* group = (*safe)->parent();
  const Rect box = RootRectOf(*group);
  const bool question =
      box.width * box.height < UIRoot::kDesignWidth * UIRoot::kDesignHeight / 2 &&
      std::all_of(candidates.begin(), candidates.end(), [&](const UIComponent* b) { return b->parent() == group; });
  if (question) return *safe;
  // Elsewhere the way back is the last place to start from.
  const auto first = std::find_if_not(candidates.begin(), candidates.end(), isEscape);
  // The escape button is still chosen when it is the one candidate there is.
  return first != candidates.end() ? *first : *safe;
}

void KeyFocus::Step(const engine::Input& input) {
  // The first frame just records the position; compared with the initial zero, a resting pointer
  // would look as if it had moved.
  const bool pointerMoved = pointerKnown_ && input.pointer() != lastPointer_;
  lastPointer_ = input.pointer();
  pointerKnown_ = true;
  const bool mouse = input.GetMouseButtonDown(engine::MouseButton::kLeft) ||
                     input.GetMouseButtonDown(engine::MouseButton::kRight) || input.wheelDelta() != 0;
  if (pointerMoved || mouse) {
    // Using the mouse also ends the wait after a key press, so a dialog that opens later does not
    // take focus. Keys of the same frame are ignored.
    follow_ = false;
    SetFocus(nullptr);
    return;
  }
  const FocusKeys keys = FocusKeysOf(input);
  // Collecting candidates walks the tree and hit-tests each control, so idle frames leave before
  // it. A pending follow_ keeps the search going each frame until focus lands.
  if (!keys.move && !keys.tab && !keys.press && focus_.expired() && !follow_) return;  // nothing to look at
  const std::vector<UIComponent*> candidates = Candidates();
  // This comes before the keys are handled: afterwards focus is either null or on one of the
  // candidates, which Navigate relies on.
  FollowOrDrop(candidates);
  if (keys.move || keys.tab) Navigate(candidates, keys);
  else if (keys.press) Press();
}

void KeyFocus::Navigate(const std::vector<UIComponent*>& candidates, const FocusKeys& keys) {
  follow_ = false;
  UIComponent* current = focused();
  // The key that brings focus up is used up by showing it; moving begins with the next one.
  if (!current) return SetFocus(StartButton(candidates));
  if (!keys.move) {
    const auto at = std::find(candidates.begin(), candidates.end(), current);
    // The current control was confirmed as a candidate in this frame, so the position found is
    // valid and the list is not empty.
    return SetFocus(candidates[NextInOrder(size_t(at - candidates.begin()), candidates.size(), keys.shift)]);
  }
  const bool sideways = keys.move == FocusMove::kLeft || keys.move == FocusMove::kRight;
  if (auto* slider = dynamic_cast<UISlider*>(current); slider && sideways)
    return slider->StepByKey(keys.move == FocusMove::kRight ? 1 : -1);
  Move(candidates, *keys.move);
}

void KeyFocus::FollowOrDrop(const std::vector<UIComponent*>& candidates) {
  UIComponent* current = focused();
  // follow_ stays set if the pressed button can still be pressed, so focus can move on when the
  // button goes away some frames later.
  if (current && Holds(candidates, current)) return;
  if (!follow_) return SetFocus(nullptr);
  SetFocus(StartButton(candidates));
  if (focused()) follow_ = false;  // landed; until then it waits for what the press brings up
}

void KeyFocus::Move(const std::vector<UIComponent*>& candidates, FocusMove move) {
  if (MoveAmong(candidates, move)) return;
  // Nothing more that way on the screen: a list holding the focus shows its next items.
  UIList* list = ListOf(*focused());
  if (!list || move == FocusMove::kLeft || move == FocusMove::kRight) return;
  const float before = list->scrollPosition();
  move == FocusMove::kDown ? list->ScrollDown() : list->ScrollUp();
  // An unchanged position means the list is at its end. After a real scroll the candidates are
  // collected afresh, since items have moved and others may have come into view.
  if (list->scrollPosition() != before) MoveAmong(Candidates(), move);
}

bool KeyFocus::MoveAmong(const std::vector<UIComponent*>& candidates, FocusMove move) {
  std::vector<Rect> rects;
  rects.reserve(candidates.size());
  for (UIComponent* b : candidates) rects.push_back(RootRectOf(*b));
  const auto next = NearestInDirection(RootRectOf(*focused()), rects, move);
  if (next) SetFocus(candidates[*next]);
  return next.has_value();
}

void KeyFocus::Press() {
  auto* button = dynamic_cast<UIButton*>(focused());
  // A focused slider does not react to the press keys, and follow_ stays as it was.
  if (!button) return;
  // Set before the click, whose handlers may close the panel; focus itself moves in a later Step,
  // through FollowOrDrop.
  follow_ = true;
  root_.ClickByKey(*button);
}

void KeyFocus::SetFocus(UIComponent* control) {
  UIComponent* old = focused();
  // Setting the same control again must not tell the listener its text a second time.
  if (old == control) return;
  if (auto* button = dynamic_cast<UIButton*>(old)) button->SetKeyFocused(false);
  focus_ = control ? control->weak_from_this() : std::weak_ptr<UIObject>();
  if (auto* button = dynamic_cast<UIButton*>(control)) button->SetKeyFocused(true);
  // Losing focus is not announced; the listener is called just for a control that gains it.
  if (const auto* listener = control ? root_.engine().service<KeyFocusListener>() : nullptr;
      listener && listener->onFocus)
    listener->onFocus(control->text());
}

void KeyFocus::Draw(UIDrawContext& context) const {
  const UIComponent* button = focused();
  if (!button) return;
  const Rect r = RootRectOf(*button);
  // The outer edge lies 6 + 4 = 10 units out on each side, so a 100 by 40 button gets a ring of
  // 120 by 60.
  const Rect outer{r.x - kRingGap - kRingWidth, r.y - kRingGap - kRingWidth, r.width + 2 * (kRingGap + kRingWidth),
                   r.height + 2 * (kRingGap + kRingWidth)};
  const Rect sides[] = {
      {outer.x, outer.y, outer.width, kRingWidth},
      {outer.x, outer.y + outer.height - kRingWidth, outer.width, kRingWidth},
      {outer.x, outer.y + kRingWidth, kRingWidth, outer.height - 2 * kRingWidth},
      {outer.x + outer.width - kRingWidth, outer.y + kRingWidth, kRingWidth, outer.height - 2 * kRingWidth},
  };
  // The rectangles are already in root space, hence the identity transform.
  for (const Rect& side : sides) context.DrawQuad(nullptr, Affine2D{}, side, Rect{0, 0, 1, 1}, kRingColor);
}

}  // namespace koma::toolkit
