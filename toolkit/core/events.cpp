// Event listeners: keyed handlers, de-duplicated on add, called on a copy of the list.
#include "toolkit/core/events.h"

#include <algorithm>

namespace koma::toolkit {

void EventListeners::Add(const HandlerKey& key, Handler handler) {
  for (auto& [k, h] : handlers_) {
    if (k == key) {
      h = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(key, std::move(handler));
}

void EventListeners::Remove(const HandlerKey& key) {
  std::erase_if(handlers_, [&](const auto& entry) { return entry.first == key; });
}

void EventListeners::RemoveOwner(const void* owner) {
  std::erase_if(handlers_, [&](const auto& entry) { return entry.first.owner() == owner; });
}

void EventListeners::Call(UIEvent& event) const {
  const auto handlers = handlers_;  // handlers may change the list while they run
  for (const auto& [key, handler] : handlers) handler(event);
}

}  // namespace koma::toolkit
