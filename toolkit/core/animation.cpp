// Animatable properties, easing curves and the animator.
#include "toolkit/core/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/fields.h"
#include "toolkit/core/ui_object.h"

namespace koma::toolkit {
namespace {

// Turns property text into values, reads and writes those values on UI objects, and blends them
// along easing curves over time. PropTween::ApplyAt joins these steps: elapsed time becomes a
// fraction, ApplyEase bends it, LerpProp blends and SetProp writes the result. Separately,
// Animator advances the animations it holds by plain pointer. Each running animation points back
// at its animator, and Start, Stop and both destructors keep the two sides in agreement.
bool ParseFloats(std::string_view text, float* out, int count) {
  // strtof needs a terminated string, which a string_view does not promise; the copy also lets
  // commas become spaces, which strtof skips.
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = ' ';
  const char* p = s.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    out[i] = std::strtof(p, &end);
    // No number was found, as for the second value of "10" when two are wanted. The values before
    // it are already written, so out is not to be relied on after false.
    if (end == p) return false;
    p = end;
  }
  while (*p == ' ') ++p;
  // Anything left over is refused: "10,20,30" read as two numbers stops at the 30.
  return *p == '\0';
}

// t is not clamped, so a curve that rises above 1 carries the value past b.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Four parabolas that meet at 1. At t = 1/d the first gives k / d² = 1, as k is 2.75², and the
// second gives 0.25 + 0.75 = 1. The last one ends at 0.015625 + 0.984375 = 1 when t is 1.
float BounceOut(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  auto arc = [&](float centre, float floor) { return k * (t - centre / d) * (t - centre / d) + floor; };
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) return arc(1.5f, 0.75f);
  if (t < 2.5f / d) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

}  // namespace

// Only the member that belongs to the property is written. For pairs, y is filled through the
// address of x, so Vec2 must keep the two floats side by side.
bool ParsePropValue(Prop prop, std::string_view text, PropValue& out) {
  switch (prop) {
    case Prop::kXY:
    case Prop::kSize:
    case Prop::kScale: return ParseFloats(text, &out.vec.x, 2);
    case Prop::kRotation:
    case Prop::kAlpha: return ParseFloats(text, &out.vec.x, 1);
    case Prop::kColor: return engine::ParseField(text, out.color);
    case Prop::kVisible: return engine::ParseField(text, out.flag);
    case Prop::kText:
    case Prop::kIcon: out.text = std::string(text); return true;
  }
  return false;
}

// Members that the property does not use keep their defaults.
PropValue GetProp(const UIObject& o, Prop prop) {
  PropValue v;
  switch (prop) {
    case Prop::kXY: v.vec = o.position(); break;
    case Prop::kSize: v.vec = o.size(); break;
    case Prop::kScale: v.vec = o.scale(); break;
    case Prop::kRotation: v.vec.x = o.rotation(); break;
    case Prop::kAlpha: v.vec.x = o.alpha(); break;
    case Prop::kColor: v.color = o.color(); break;
    case Prop::kVisible: v.flag = o.visible(); break;
    case Prop::kText: v.text = o.text(); break;
    case Prop::kIcon: v.text = o.icon(); break;
  }
  return v;
}

void SetProp(UIObject& o, Prop prop, const PropValue& v) {
  switch (prop) {
    case Prop::kXY: o.SetPosition(v.vec); break;
    case Prop::kSize: o.SetSize(v.vec); break;
    case Prop::kScale: o.SetScale(v.vec); break;
    case Prop::kRotation: o.SetRotation(v.vec.x); break;
    case Prop::kAlpha: o.SetAlpha(v.vec.x); break;
    case Prop::kColor: o.SetColor(v.color); break;
    case Prop::kVisible: o.SetVisible(v.flag); break;
    case Prop::kText: o.SetText(v.text); break;
    case Prop::kIcon: o.SetIcon(v.text); break;
  }
}

bool IsTweenable(Prop prop) { return prop != Prop::kVisible && prop != Prop::kText && prop != Prop::kIcon; }

PropValue LerpProp(Prop prop, const PropValue& a, const PropValue& b, float t) {
  if (!IsTweenable(prop)) return t >= 1 ? b : a;
  // Starting from b supplies the members that do not blend. Both vec and color are blended
  // whatever the property is, since SetProp reads only the one that counts.
  PropValue v = b;
  v.vec = {Lerp(a.vec.x, b.vec.x, t), Lerp(a.vec.y, b.vec.y, t)};
  v.color = {Lerp(a.color.r, b.color.r, t), Lerp(a.color.g, b.color.g, t), Lerp(a.color.b, b.color.b, t),
             Lerp(a.color.a, b.color.a, t)};
  return v;
}

float ApplyEase(Ease ease, float t) {
  constexpr float kPi = 3.14159265358979f;
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::kLinear: return t;
    case Ease::kQuadIn: return t * t;
    case Ease::kQuadOut: return t * (2 - t);
    // The halves meet at t = 0.5, where both formulas give 0.5.
    case Ease::kQuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::kCubicIn: return t * t * t;
    case Ease::kCubicOut: return 1 - std::pow(1 - t, 3.0f);
    case Ease::kCubicInOut: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::kSineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::kSineOut: return std::sin(t * kPi / 2);
    case Ease::kSineInOut: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::kBackOut: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      // Runs from 0 to 1 but overshoots on the way, peaking at about 1.1 near t = 0.58 before it
      // settles.
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::kBounceOut: return BounceOut(t);
  }
  return t;
}

Animation::~Animation() {
  // Takes the pointer out of the animator's list, so a destroyed animation is not advanced again.
  if (animator_) animator_->Stop(this);
}

// Animations may outlive their animator; clearing the back pointer keeps their destructors from
// calling into it.
Animator::~Animator() {
  for (Animation* a : running_)
    if (a) a->animator_ = nullptr;
}

void Animator::Start(Animation* animation) {
  // Starting a running animation again adds no second entry, so it is not advanced twice in a
  // frame.
  if (animation->animator_ == this) return;
  if (animation->animator_) animation->animator_->Stop(animation);
  animation->animator_ = this;
  running_.push_back(animation);
}

void Animator::Stop(Animation* animation) {
  if (animation->animator_ != this) return;
  animation->animator_ = nullptr;
  auto it = std::find(running_.begin(), running_.end(), animation);
  if (it == running_.end()) return;
  // During a pass the slot is only emptied, because erasing would shift later entries under the
  // loop's index and skip one.
  if (advancing_) *it = nullptr;
  else running_.erase(it);
}

void Animator::Advance(float seconds) {
  advancing_ = true;
  // Animations started during the pass join it from the next frame.
  const size_t count = running_.size();
  // The loop goes by index because Start may grow the vector during the pass, which would
  // invalidate iterators.
  for (size_t i = 0; i < count; ++i) {
    Animation* a = running_[i];
    // The animation may stop or even delete itself inside Advance. Its slot is then null, and the
    // last comparison keeps a from being touched again.
    if (a && !a->Advance(seconds) && running_[i] == a) {
      a->animator_ = nullptr;
      running_[i] = nullptr;
    }
  }
  advancing_ = false;
  std::erase(running_, nullptr);
}

size_t Animator::count() const {
  return std::count_if(running_.begin(), running_.end(), [](Animation* a) { return a != nullptr; });
}

void PropTween::ApplyAt(float elapsed) const {
  if (!target) return;
  // A tween without a duration goes straight to its end value, which also avoids dividing by zero.
  // Otherwise, 0.25 s into 0.5 s gives 0.5, which kQuadOut turns into 0.75.
  const float t = duration > 0 ? elapsed / duration : 1;
  SetProp(*target, prop, LerpProp(prop, from, to, ApplyEase(ease, t)));
}

}  // namespace koma::toolkit
