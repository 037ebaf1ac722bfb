// The component registry: creates components by type name for scene files and lists the
// known types with their fields (the same registration serves loading and documentation).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace koma::engine {

class Registry {
 public:
  template <class T>
  void Register() {
    entries_[T::kTypeName] = [](GameObject& o) -> Component* {
      return o.Attach(std::make_unique<T>(), MomentsOf<T>());
    };
  }
  bool Has(std::string_view type) const { return entries_.count(std::string(type)) != 0; }
  // Adds a component of that type to `object`; nullptr for an unknown type.
  Component* Create(std::string_view type, GameObject& object) const;
  std::vector<std::string> TypeNames() const;

 private:
  std::map<std::string, std::function<Component*(GameObject&)>> entries_;
};

}  // namespace koma::engine
