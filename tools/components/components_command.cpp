// `koma components`: prints the components reference, which docs/components.md keeps.
#include <iostream>

#include "tools/commands.h"
#include "tools/components/component_reference.h"

namespace koma::tools {

void AddComponentsCommand(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "components", "Print a Markdown reference of every component type the player registers, with its fields");
  cmd->callback([] { std::cout << ComponentReferenceMarkdown(PlayerComponents()); });
}

}  // namespace koma::tools
