// What gears and transitions animate: the animatable properties of a UI object, their values,
// the easing curves, and the animator that advances every running animation once per frame
// by the engine's frame time. One enum <-> name table per enum serves the package loader, its
// error messages and the documentation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace koma::toolkit {

class UIObject;

enum class Prop { kXY, kSize, kScale, kRotation, kAlpha, kColor, kVisible, kText, kIcon };
inline constexpr auto kPropNames = engine::MakeEnumNames<Prop>({
    {Prop::kXY, "xy"},
    {Prop::kSize, "size"},
    {Prop::kScale, "scale"},
    {Prop::kRotation, "rotation"},
    {Prop::kAlpha, "alpha"},
    {Prop::kColor, "color"},
    {Prop::kVisible, "visible"},
    {Prop::kText, "text"},
    {Prop::kIcon, "icon"},
});

// One value of a property; which members count depends on the property.
struct PropValue {
  engine::Vec2 vec;     // xy, size, scale; x alone for rotation and alpha
  engine::Color color;  // color
  bool flag = true;     // visible
  std::string text;     // text, icon
};
// Parses the text form of a value of `prop` ("10,20", "0.5", "#RRGGBB", "true", any text).
bool ParsePropValue(Prop prop, std::string_view text, PropValue& out);
PropValue GetProp(const UIObject& object, Prop prop);
void SetProp(UIObject& object, Prop prop, const PropValue& value);
// The value a fraction `t` (0..1) of the way from `a` to `b`; values that do not blend
// (visible, text, icon) switch at the end.
PropValue LerpProp(Prop prop, const PropValue& a, const PropValue& b, float t);
bool IsTweenable(Prop prop);

enum class Ease {
  kLinear,
  kQuadIn,
  kQuadOut,
  kQuadInOut,
  kCubicIn,
  kCubicOut,
  kCubicInOut,
  kSineIn,
  kSineOut,
  kSineInOut,
  kBackOut,
  kBounceOut
};
inline constexpr auto kEaseNames = engine::MakeEnumNames<Ease>({
    {Ease::kLinear, "linear"},
    {Ease::kQuadIn, "quadIn"},
    {Ease::kQuadOut, "quadOut"},
    {Ease::kQuadInOut, "quadInOut"},
    {Ease::kCubicIn, "cubicIn"},
    {Ease::kCubicOut, "cubicOut"},
    {Ease::kCubicInOut, "cubicInOut"},
    {Ease::kSineIn, "sineIn"},
    {Ease::kSineOut, "sineOut"},
    {Ease::kSineInOut, "sineInOut"},
    {Ease::kBackOut, "backOut"},
    {Ease::kBounceOut, "bounceOut"},
});
float ApplyEase(Ease ease, float t);  // t clamped to 0..1

// Something that moves with time; Advance returns false once it has finished.
class Animation {
 public:
  virtual ~Animation();
  virtual bool Advance(float seconds) = 0;

 protected:
  friend class Animator;
  class Animator* animator_ = nullptr;  // set while it runs
};

// The running animations of one engine. An animation joins when it starts and leaves when it
// finishes, stops or is destroyed.
class Animator {
 public:
  ~Animator();
  void Start(Animation* animation);
  void Stop(Animation* animation);
  void Advance(float seconds);
  bool running(const Animation* animation) const { return animation->animator_ == this; }
  size_t count() const;

 private:
  std::vector<Animation*> running_;  // null entries are removed after the pass
  bool advancing_ = false;
};

// A tween of one property of one object: used by gears and by transition items.
struct PropTween {
  UIObject* target = nullptr;
  Prop prop = Prop::kAlpha;
  PropValue from, to;
  float duration = 0;
  Ease ease = Ease::kQuadOut;
  void ApplyAt(float elapsed) const;  // sets the value at `elapsed` seconds into the tween
};

}  // namespace koma::toolkit
