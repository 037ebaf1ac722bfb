// The table of condition aliases, one per engine.
#include "engine/backends/headless/condition_aliases.h"

#include <memory>

#include "engine/core/engine.h"

namespace koma::engine::headless {

// Keeps one alias table per engine as an engine service, made by the first call to Of; Add fills
// it and Find looks names up in it.
ConditionAliases& ConditionAliases::Of(Engine& engine) {
  if (ConditionAliases* existing = engine.service<ConditionAliases>()) return *existing;
  return engine.SetService(std::make_shared<ConditionAliases>());
}

void ConditionAliases::Add(const std::string& name, ConditionAlias alias) {
  // The default carries quotes for use in messages: an alias named step gets "step".
  if (alias.valueName.empty()) alias.valueName = "\"" + name + "\"";
  aliases_[name] = std::move(alias);
}

const ConditionAlias* ConditionAliases::Find(std::string_view name) const {
  auto it = aliases_.find(name);
  return it == aliases_.end() ? nullptr : &it->second;
}

}  // namespace koma::engine::headless
