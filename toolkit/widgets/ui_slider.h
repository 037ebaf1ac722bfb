// UISlider: a value between min and max shown by the width of its child "bar" (the bar's
// designed width is the full range) and the place of its child "grip". Pressing anywhere on
// the slider sets the value under the pointer, dragging follows it; onChanged runs when the
// player changes the value (with the pointer, or by key on a focused slider), not when code
// sets it.
#pragma once

#include "toolkit/core/ui_component.h"

namespace koma::toolkit {

class UISlider : public UIComponent {
 public:
  UISlider() : UIComponent(ElementKind::kSlider) {}

  float value() const { return value_; }
  void SetValue(float v);  // clamped to min..max
  float min() const { return min_; }
  float max() const { return max_; }
  void SetMin(float m);
  void SetMax(float m);
  bool wholeNumbers = false;  // values are rounded to integers

  EventListeners onChanged;

  // A key's step of the value, `steps` twentieths of the range (at least 1 for whole numbers)
  // up or down, as the player's change.
  void StepByKey(int steps);

  void OnPointerDown(UIRoot& root, Vec2 local) override;
  void OnPointerDrag(UIRoot& root, Vec2 local) override;

 protected:
  void Layout() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vec2 local);
  void SetByPlayer(float v);  // sets and tells onChanged when the value changed
  float value_ = 0, min_ = 0, max_ = 100;
  float barFull_ = -1;  // the bar's designed width, found at the first layout
};

}  // namespace koma::toolkit
