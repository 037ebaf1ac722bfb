// Gear: binds one property of an element to the selected page of a controller. A display
// gear shows the element on a set of pages; the others hold a value per page (pages without
// one use the element's designed value) and may tween to it when the page changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "toolkit/core/animation.h"

namespace koma::toolkit {

class Controller;
class UIObject;

enum class GearKind { kDisplay, kXY, kSize, kAlpha, kColor, kText, kIcon };
inline constexpr auto kGearKindNames = engine::MakeEnumNames<GearKind>({
    {GearKind::kDisplay, "display"},
    {GearKind::kXY, "xy"},
    {GearKind::kSize, "size"},
    {GearKind::kAlpha, "alpha"},
    {GearKind::kColor, "color"},
    {GearKind::kText, "text"},
    {GearKind::kIcon, "icon"},
});
Prop GearProp(GearKind kind);  // the property a value gear sets

class Gear : public Animation {
 public:
  Gear(UIObject* owner, Controller* controller, GearKind kind);
  ~Gear() override;

  GearKind kind() const { return kind_; }
  Controller* controller() const { return controller_; }

  // Display gears: the pages on which the element shows.
  std::vector<int> shownPages;
  // Value gears: one optional value per page, and the value of pages without one.
  std::vector<std::optional<PropValue>> values;
  PropValue defaultValue;
  bool tween = false;
  float duration = 0.3f;
  Ease ease = Ease::kQuadOut;

  // Sets the element for the selected page; `animate` lets a tweening gear move there.
  void Apply(bool animate);
  bool Advance(float seconds) override;
  void ForgetController() { controller_ = nullptr; }

 private:
  UIObject* owner_;
  Controller* controller_;
  GearKind kind_;
  PropTween tween_;
  float elapsed_ = 0;
};

}  // namespace koma::toolkit
