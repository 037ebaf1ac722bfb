// Creating components by type name.
#include "engine/core/registry.h"

namespace koma::engine {

// The map's std::less<> lets find take the string_view without building a string. The stored
// function hands ownership of the new component to `object`, so the caller gets a plain pointer.
Component* Registry::Create(std::string_view type, GameObject& object) const {
  auto it = entries_.find(type);
  return it == entries_.end() ? nullptr : it->second.create(object);
}

std::vector<std::string> Registry::TypeNames() const {
  std::vector<std::string> names;
  for (auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

std::string Registry::Description(std::string_view type) const {
  auto it = entries_.find(type);
  return it == entries_.end() ? std::string() : it->second.description;
}

}  // namespace koma::engine
