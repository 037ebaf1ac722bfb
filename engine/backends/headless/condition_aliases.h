// Condition aliases: short names for the field conditions of input scripts, which the game's
// side registers for the fields its makers wait on. With "step" registered for a field
// stepNow, {"until": {"step": 12}} waits as {"until": {"field": {"name": "stepNow",
// "equals": 12}}} does, and says "until step 12" in its messages.
//
// Each engine has its own table (ConditionAliases::Of). Scripts are checked against it when
// they are read, so the player fills it before it reads the script. The built-in conditions
// (scene, log, field) come first: an alias with one of their names is never used.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace koma::engine {
class Engine;
}

namespace koma::engine::headless {

// What an alias's value must be, checked when the script is read.
enum class AliasValue { kWholeNumber, kNumber, kText, kTrueOrFalse };

struct ConditionAlias {
  std::string field;      // the reflected field the alias waits on
  std::string component;  // the component type holding it; empty: any component
  AliasValue value = AliasValue::kWholeNumber;
  std::string valueName;  // the value in messages ("the cut number"); empty: the alias's name
};

class ConditionAliases {
 public:
  // The engine's table, empty until something is added.
  static ConditionAliases& Of(Engine& engine);

  // Adds `name`, replacing an alias of that name.
  void Add(const std::string& name, ConditionAlias alias);
  // Null when there is no such alias.
  const ConditionAlias* Find(std::string_view name) const;
  // Every alias by name, in name order (for messages that list the conditions).
  using Table = std::map<std::string, ConditionAlias, std::less<>>;
  const Table& entries() const { return aliases_; }

 private:
  Table aliases_;
};

}  // namespace koma::engine::headless
