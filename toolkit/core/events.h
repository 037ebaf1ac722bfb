// Event listeners of UI objects. A handler is identified by its owner and its method (or an
// id text the owner chooses): adding the same handler to the same list again replaces it,
// so it still runs once per event. Handlers may add or remove handlers while they run; the
// change applies from the next event.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace koma::toolkit {

class UIObject;

struct UIEvent {
  UIObject* sender = nullptr;  // the object whose listeners run now
  UIObject* target = nullptr;  // the object the pointer was on (deepest touchable)
  engine::Vec2 pointer;        // in design units of the UI root
  bool stopped = false;        // set by a handler to keep the event from bubbling further
};

// Who a handler is: an owner pointer and a method pointer or an id text.
class HandlerKey {
 public:
  template <class T, class Method>
  HandlerKey(const T* owner, Method method) : owner_(owner) {
    static_assert(sizeof(Method) <= sizeof(method_), "method pointer too large");
    std::memcpy(method_.data(), &method, sizeof(Method));
  }
  HandlerKey(const void* owner, std::string_view id) : owner_(owner), id_(id) {}
  const void* owner() const { return owner_; }
  friend bool operator==(const HandlerKey&, const HandlerKey&) = default;

 private:
  const void* owner_;
  std::array<unsigned char, 16> method_{};
  std::string id_;
};

class EventListeners {
 public:
  using Handler = std::function<void(UIEvent&)>;

  template <class T>
  void Add(T* owner, void (T::*method)()) {
    Add(HandlerKey(owner, method), [owner, method](UIEvent&) { (owner->*method)(); });
  }
  template <class T>
  void Add(T* owner, void (T::*method)(UIEvent&)) {
    Add(HandlerKey(owner, method), [owner, method](UIEvent& e) { (owner->*method)(e); });
  }
  // A handler under a key; an existing handler with the same key is replaced in place.
  void Add(const HandlerKey& key, Handler handler);
  template <class T, class Method>
  void Remove(T* owner, Method method) { Remove(HandlerKey(owner, method)); }
  void Remove(const HandlerKey& key);
  void RemoveOwner(const void* owner);  // every handler of that owner
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  void Call(UIEvent& event) const;

 private:
  std::vector<std::pair<HandlerKey, Handler>> handlers_;
};

}  // namespace koma::toolkit
