// The `koma` command: the player and the makers' tools.
#include <CLI/CLI.hpp>

#include "tools/commands.h"
#include "tools/koma/exit_leak_check.h"

int main(int argc, char** argv) {
  koma::tools::CheckLeaksAtExit();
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
