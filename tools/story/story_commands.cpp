// The makers' story and picture tools; each subcommand says so until it is built.
#include <iostream>

#include "tools/commands.h"

namespace koma::tools {

void AddStoryCommands(CLI::App& app) {
  for (const char* name : {"build", "pack", "dump", "lint"}) {
    auto* sub = app.add_subcommand(name, std::string("koma ") + name + " (not yet available)");
    sub->allow_extras();
    sub->callback([name] {
      std::cerr << "koma " << name << ": not yet available\n";
      throw CLI::RuntimeError(2);
    });
  }
}

}  // namespace koma::tools
