// Transition: a named timeline of a component. Each item changes one property of one element
// (the component itself or an element of its display list): a tween from a value (or from
// where the property stands when the item begins) to a value over a duration with an easing
// curve, or a set at one moment. Play starts from the beginning (again, if it was playing);
// it is playing until its last item has ended, on the frame where the accumulated frame time
// reaches that end. Stop ends it at once, by default leaving every item at its end value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/animation.h"

namespace koma::toolkit {

class UIObject;
class UIToolkit;

class Transition : public Animation {
 public:
  struct Item {
    PropTween tween;       // target, property, to, duration, ease
    float start = 0;       // seconds from the beginning
    bool hasFrom = false;  // else it starts from the current value
    // Set by AddItem: an element removed and destroyed while the transition runs is skipped.
    std::weak_ptr<UIObject> alive;
  };

  Transition(UIToolkit* toolkit, std::string name) : toolkit_(toolkit), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void AddItem(Item item);
  float totalDuration() const { return total_; }

  void Play(std::function<void()> onComplete = nullptr);
  void Stop(bool setToEnd = true);
  bool isPlaying() const { return playing_; }

  bool Advance(float seconds) override;

 private:
  void Step();  // applies every item at the present time
  UIToolkit* toolkit_;
  std::string name_;
  std::vector<Item> items_;
  std::vector<char> started_, ended_;
  float total_ = 0, time_ = 0;
  bool playing_ = false;
  std::function<void()> onComplete_;
};

}  // namespace koma::toolkit
