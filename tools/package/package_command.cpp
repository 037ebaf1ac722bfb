// `koma package`: its command-line options, handed to the task that makes the package.
#include <iostream>
#include <memory>

#include "tools/commands.h"
#include "tools/package/package_game.h"

namespace koma::tools {

void AddPackageCommand(CLI::App& app) {
  auto options = std::make_shared<PackageOptions>();
  auto* cmd = app.add_subcommand("package", "Make a folder that plays a built game on another machine");
  cmd->add_option("DIR", options->game, "the built game folder")->required();
  cmd->add_option("-o,--output", options->out, "the folder to make (it must not exist, or be empty)")->required();
  cmd->callback([options] {
    if (const int code = PackageTask(*options, std::cout, std::cerr); code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace koma::tools
