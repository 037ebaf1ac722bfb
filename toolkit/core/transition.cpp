// Transition: a timeline of property tweens and sets, advanced by the animator.
#include "toolkit/core/transition.h"

#include <algorithm>

#include "toolkit/core/ui_object.h"
#include "toolkit/core/ui_toolkit.h"

namespace koma::toolkit {
namespace {
// Frame times are sums of floats: an end reached within this margin counts as reached.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void Transition::AddItem(Item item) {
  // An item without a target keeps an empty reference, which Step treats as expired and ends at
  // once.
  if (item.tween.target) item.alive = item.tween.target->weak_from_this();
  // The total is the latest end, not a sum: 0.5 + 0.3 beside 0 + 0.6 gives 0.8.
  total_ = std::max(total_, item.start + item.tween.duration);
  items_.push_back(std::move(item));
}

void Transition::Play(std::function<void()> onComplete) {
  onComplete_ = std::move(onComplete);
  started_.assign(items_.size(), 0);
  ended_.assign(items_.size(), 0);
  time_ = 0;
  playing_ = true;
  // Items at time 0 show at once; if that ends everything, the animator is never started.
  Step();
  if (!playing_) return;
  if (toolkit_) toolkit_->animator().Start(this);
}

void Transition::Stop(bool setToEnd) {
  if (!playing_) return;
  if (toolkit_) toolkit_->animator().Stop(this);
  playing_ = false;
  if (setToEnd) {
    for (size_t i = 0; i < items_.size(); ++i)
      if (!ended_[i] && !items_[i].alive.expired())
        SetProp(*items_[i].tween.target, items_[i].tween.prop, items_[i].tween.to);
  }
  // A stopped transition drops its callback without calling it.
  onComplete_ = nullptr;
}

bool Transition::Advance(float seconds) {
  time_ += seconds;
  Step();
  return playing_;
}

void Transition::Step() {
  bool allEnded = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (ended_[i]) continue;
    if (item.alive.expired()) {
      ended_[i] = 1;
      continue;
    }
    if (time_ + kTimeEpsilon < item.start) {
      allEnded = false;
      continue;
    }
    if (!started_[i]) {
      started_[i] = 1;
      // Reading the value this late lets an item continue from where an earlier one left the same
      // property.
      if (!item.hasFrom) item.tween.from = GetProp(*item.tween.target, item.tween.prop);
    }
    const float local = time_ - item.start;
    // A duration of 0 is reached at once, which makes the item a plain set.
    if (local + kTimeEpsilon >= item.tween.duration) {
      ended_[i] = 1;
      SetProp(*item.tween.target, item.tween.prop, item.tween.to);
    } else {
      item.tween.ApplyAt(local);
      allEnded = false;
    }
  }
  if (!allEnded) return;
  playing_ = false;
  // The callback is moved out and playing_ cleared first, so it may call Play again with a new
  // callback; Advance then reports the new state.
  if (auto done = std::move(onComplete_)) done();
}

}  // namespace koma::toolkit
