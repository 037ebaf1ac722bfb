// UISlider: value, bar and grip, pointer input.
#include "toolkit/widgets/ui_slider.h"

#include <algorithm>
#include <cmath>

namespace koma::toolkit {

// Keeps a value within a range, shows it through the bar's width and the grip's place, and maps
// pointer positions back to values. Pointer and key input meet in SetByPlayer, which notifies
// onChanged, while SetValue stays silent. The upper bound is raised to the minimum when the range
// is reversed, because std::clamp needs ordered bounds.
float UISlider::Clamp(float v) const {
  if (wholeNumbers) v = std::nearbyint(v);
  return std::clamp(v, min_, std::max(min_, max_));
}

void UISlider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  MarkLayoutDirty();
}

void UISlider::SetMin(float m) {
  min_ = m;
  value_ = Clamp(value_);
  MarkLayoutDirty();
}

void UISlider::SetMax(float m) {
  max_ = m;
  value_ = Clamp(value_);
  MarkLayoutDirty();
}

void UISlider::Layout() {
  UIObject* bar = GetChild("bar");
  UIObject* grip = GetChild("grip");
  // Must be read before SetSize below shrinks the bar, or the full range would be lost.
  if (bar && barFull_ < 0) barFull_ = bar->width();
  const float full = barFull_ >= 0 ? barFull_ : width();
  const float ratio = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
  const float x0 = bar ? bar->position().x : 0;
  if (bar) bar->SetSize({full * ratio, bar->height()});
  if (grip) grip->SetPosition({x0 + full * ratio - grip->width() / 2, grip->position().y});
}

void UISlider::SetFromPointer(Vec2 local) {
  UIObject* bar = GetChild("bar");
  const float x0 = bar ? bar->position().x : 0;
  const float full = barFull_ > 0 ? barFull_ : width();
  if (full <= 0) return;
  // Inverse of Layout: with the bar at 10, 200 wide, and range 0 to 100, x = 60 gives 25.
  SetByPlayer(min_ + (local.x - x0) / full * (max_ - min_));
}

void UISlider::StepByKey(int steps) {
  constexpr float kStepsInRange = 20;
  float step = (max_ - min_) / kStepsInRange;
  if (wholeNumbers) step = std::max(1.f, std::round(step));
  SetByPlayer(value_ + step * static_cast<float>(steps));
}

void UISlider::SetByPlayer(float v) {
  const float before = value_;
  SetValue(v);
  // Compared after clamping, so pushing past an end raises no event.
  if (value_ == before) return;
  UIEvent event;
  event.sender = event.target = this;
  onChanged.Call(event);
}

void UISlider::OnPointerDown(UIRoot&, Vec2 local) { SetFromPointer(local); }
void UISlider::OnPointerDrag(UIRoot&, Vec2 local) { SetFromPointer(local); }

}  // namespace koma::toolkit
