// Creating components by type name.
#include "engine/core/registry.h"

namespace koma::engine {

Component* Registry::Create(std::string_view type, GameObject& object) const {
  auto it = entries_.find(std::string(type));
  return it == entries_.end() ? nullptr : it->second(object);
}

std::vector<std::string> Registry::TypeNames() const {
  std::vector<std::string> names;
  for (auto& [name, factory] : entries_) names.push_back(name);
  return names;
}

}  // namespace koma::engine
