// `koma new`: its command-line options, handed to the task that makes the game.
#include <iostream>
#include <memory>

#include "tools/commands.h"
#include "tools/new/new_game.h"

namespace koma::tools {

// Declares the options of the subcommand that makes a new game folder and runs NewGameTask on them
// once parsing has filled them in.
void AddNewCommand(CLI::App& app) {
  // Shared with the callback, because parsing writes to these fields after this function has
  // returned.
  auto options = std::make_shared<NewGameOptions>();
  auto* cmd = app.add_subcommand("new", "Make a new game folder that plays at once, to change into your own game");
  cmd->add_option("DIR", options->dir, "the folder to make (it must not exist, or be empty)")->required();
  cmd->add_option("--title", options->title, "the window's title (default: the folder's name)");
  cmd->add_option("--template", options->templateDir,
                  "the template folder (default: templates/game next to the koma executable, or "
                  "../share/koma/templates/game from it)")
      ->type_name("DIR");
  cmd->callback([options] {
    // The exception carries the task's failure code out through CLI11_PARSE as the exit status.
    if (const int code = NewGameTask(*options, std::cout, std::cerr); code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace koma::tools
