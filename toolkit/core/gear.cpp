// Gear: applying a controller's page to an element's property.
#include "toolkit/core/gear.h"

#include <algorithm>

#include "toolkit/core/controller.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit {

// Carries the selected page of a controller over to one property of an element. A gear registers
// with its controller when built and leaves it when destroyed, unless ForgetController has cut the
// tie, after which Apply does nothing. Apply either writes the page's value at once or hands the
// gear to the animator, and Advance then moves the property until the duration has passed.
Prop GearProp(GearKind kind) {
  switch (kind) {
    case GearKind::kXY: return Prop::kXY;
    case GearKind::kSize: return Prop::kSize;
    case GearKind::kAlpha: return Prop::kAlpha;
    case GearKind::kColor: return Prop::kColor;
    case GearKind::kText: return Prop::kText;
    case GearKind::kIcon: return Prop::kIcon;
    case GearKind::kDisplay: break;
  }
  return Prop::kVisible;
}

Gear::Gear(UIObject* owner, Controller* controller, GearKind kind)
    : owner_(owner), controller_(controller), kind_(kind) {
  if (controller_) controller_->AddGear(this);
}

Gear::~Gear() {
  if (controller_) controller_->RemoveGear(this);
}

void Gear::Apply(bool animate) {
  if (!controller_) return;
  const int page = controller_->selectedIndex();
  if (kind_ == GearKind::kDisplay) {
    owner_->SetGearShown(std::find(shownPages.begin(), shownPages.end(), page) != shownPages.end());
    return;
  }
  const Prop prop = GearProp(kind_);
  const PropValue& target =
      page >= 0 && page < static_cast<int>(values.size()) && values[page] ? *values[page] : defaultValue;
  UIToolkit* toolkit = owner_->toolkit();
  if (animate && tween && duration > 0 && IsTweenable(prop) && toolkit) {
    // The tween starts from where the property stands now, so a page change in the middle of a
    // tween goes on from there without a jump.
    tween_ = {owner_, prop, GetProp(*owner_, prop), target, duration, ease};
    elapsed_ = 0;
    toolkit->animator().Start(this);
    return;
  }
  // A tween still running would overwrite the value set below on its next frame.
  if (toolkit) toolkit->animator().Stop(this);
  SetProp(*owner_, prop, target);
}

bool Gear::Advance(float seconds) {
  elapsed_ += seconds;
  // Time is held at the duration so that a long last frame does not overshoot: 0.29 + 0.05 is
  // applied as 0.3.
  tween_.ApplyAt(std::min(elapsed_, tween_.duration));
  return elapsed_ < tween_.duration;
}

}  // namespace koma::toolkit
