// The components reference: every component type `koma play` registers, with its purpose and
// its scene-file fields as Reflect reports them on a new component. `koma components` prints
// it as Markdown, and docs/components.md is that output.
#pragma once

#include <string>
#include <vector>

namespace koma::engine {
class Engine;
}

namespace koma::tools {

struct FieldDoc {
  std::string name;
  std::string type;          // "float", "Vec2", "string list", …
  std::string defaultValue;  // in the text form a scene-file attribute takes
};

struct ComponentDoc {
  std::string type;
  std::string description;  // as registered
  std::vector<FieldDoc> fields;
};

// The types registered by one layer.
struct ComponentSection {
  std::string title;
  std::string registeredBy;              // where the registration is, for the reader
  std::vector<ComponentDoc> components;  // in name order
};

// Creates each of `types` on an inactive object of a scene of `engine`, so that none wakes or
// opens anything, and reads its fields. The engine's current scene is replaced.
std::vector<ComponentDoc> DescribeComponents(engine::Engine& engine, const std::vector<std::string>& types);

// The engine's own components, then those of each layer `koma play` installs, in that order.
std::vector<ComponentSection> PlayerComponents();

// The whole reference as Markdown (docs/components.md).
std::string ComponentReferenceMarkdown(const std::vector<ComponentSection>& sections);

}  // namespace koma::tools
