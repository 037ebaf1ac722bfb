// The `koma` command: the player and the makers' tools.
#include <CLI/CLI.hpp>

#include "engine/core/exit_leak_check.h"
#include "tools/commands.h"

// The sanitizer's own check at exit is replaced by the one CheckLeaksAtExit runs.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }

int main(int argc, char** argv) {
  koma::engine::CheckLeaksAtExit();
  CLI::App app{"Koma: a visual-novel player and the tools to build its games"};
  app.require_subcommand(1);
  koma::tools::AddPlayCommand(app);
  koma::tools::AddStoryCommands(app);
  koma::tools::AddComponentsCommand(app);
  koma::tools::AddNewCommand(app);
  koma::tools::AddPackageCommand(app);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
