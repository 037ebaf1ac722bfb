// ComponentRef: a weak handle to a component, for holders that may outlive it.
//
// A component dies when it or its object is destroyed, at the end of a frame, while objects
// that only point at it (UI listeners, other scenes' services, long tasks) live on. Keep a
// ComponentRef instead of a raw pointer wherever the holder's life is not bound to the
// component's: get() is null from the moment the component is marked destroyed (it gets no
// further calls then) and stays null after it is freed. Where both die together (components
// of one object, children of the holder's object) a plain pointer is enough.
//
// Main thread only, like the components themselves; a ref costs one weak count.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace koma::engine {

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(T* component)
      : target_(component), alive_(component ? component->lifetime() : std::weak_ptr<const void>()) {}

  // The component while it lives and is not marked destroyed; null before and after.
  T* get() const { return alive_.expired() || target_->destroyed() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace koma::engine
