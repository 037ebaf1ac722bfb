// Event listeners of UI objects. A handler is identified by its owner and its method (or an
// id text the owner chooses): adding the same handler to the same list again replaces it,
// so it still runs once per event. Handlers may add or remove handlers while they run; the
// change applies from the next event. A scene component that owns a method handler may be
// destroyed while the UI object lives on (the UI tree outlives single components): its
// handler then stays in the list but no longer runs.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_ref.h"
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
    Add(HandlerKey(owner, method), [kept = Keep(owner), method](UIEvent&) {
      if (T* now = Live(kept)) (now->*method)();
    });
  }
  template <class T>
  void Add(T* owner, void (T::*method)(UIEvent&)) {
    Add(HandlerKey(owner, method), [kept = Keep(owner), method](UIEvent& e) {
      if (T* now = Live(kept)) (now->*method)(e);
    });
  }
  // A handler under a key; an existing handler with the same key is replaced in place.
  void Add(const HandlerKey& key, Handler handler);
  template <class T, class Method>
  void Remove(T* owner, Method method) {
    Remove(HandlerKey(owner, method));
  }
  void Remove(const HandlerKey& key);
  void RemoveOwner(const void* owner);  // every handler of that owner
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  void Call(UIEvent& event) const;

 private:
  // How a method handler keeps its owner: a component weakly, anything else as given (its
  // holder promises it outlives the listener).
  template <class T>
  static auto Keep(T* owner) {
    if constexpr (std::is_base_of_v<engine::Component, T>) return engine::ComponentRef<T>(owner);
    else return owner;
  }
  template <class T>
  static T* Live(const engine::ComponentRef<T>& owner) {
    return owner.get();
  }
  template <class T>
  static T* Live(T* owner) {
    return owner;
  }

  std::vector<std::pair<HandlerKey, Handler>> handlers_;
};

}  // namespace koma::toolkit
