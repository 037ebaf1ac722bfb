// The subcommands of `koma`, each added to the command line by its own module.
#pragma once

#include <CLI/CLI.hpp>

namespace koma::tools {

// `koma play`: the player.
void AddPlayCommand(CLI::App& app);
// `koma build`, `koma pack`, `koma dump`, `koma lint`: the makers' story and picture tools.
void AddStoryCommands(CLI::App& app);
// `koma components`: the reference of every component type, with its fields.
void AddComponentsCommand(CLI::App& app);
// `koma new`: a new game folder from the template.
void AddNewCommand(CLI::App& app);
// `koma package`: a built game with the player, to run on another machine.
void AddPackageCommand(CLI::App& app);

}  // namespace koma::tools
