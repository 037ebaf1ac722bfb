// The component registry: creates components by type name for scene files and lists the
// known types with their fields (the same registration serves loading and documentation:
// `koma components` writes docs/components.md from it).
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
  // `description` is the type's purpose in one line, as the components reference shows it;
  // test doubles may leave it out.
  template <class T>
  void Register(std::string description = {}) {
    entries_[T::kTypeName] =
        Entry{[](GameObject& o) -> Component* { return o.Attach(std::make_unique<T>(), MomentsOf<T>()); },
              std::move(description)};
  }
  bool Has(std::string_view type) const { return entries_.count(std::string(type)) != 0; }
  // Adds a component of that type to `object`; nullptr for an unknown type.
  Component* Create(std::string_view type, GameObject& object) const;
  std::vector<std::string> TypeNames() const;  // in name order
  // The purpose given at registration; empty for an unknown type or one registered without.
  std::string Description(std::string_view type) const;

 private:
  struct Entry {
    std::function<Component*(GameObject&)> create;
    std::string description;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace koma::engine
