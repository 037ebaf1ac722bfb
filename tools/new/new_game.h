// `koma new DIR`: a working game folder made from the template the build assembles beside
// `koma` (templates/game; installed, share/koma/templates/game): its files copied, game.ini given the game's id, title
// and a key of its own, the music loop made, and the story and pictures built into gamedata.db and rsinfo.db, so that
// `koma lint DIR` finds nothing and `koma play --game DIR` plays at once. The folder is made whole or not at all
// (tools/made_folder.h).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace koma::tools {

struct NewGameOptions {
  std::filesystem::path dir;          // the folder to make; it must not exist, or be empty
  std::filesystem::path templateDir;  // default: the build's or the installation's template
  std::string title;                  // default: the folder's name
};

// Makes the game; messages go to `info` and `errors`. Returns the process exit code.
int NewGameTask(const NewGameOptions& options, std::ostream& info, std::ostream& errors);

// The game id a folder name gives: lower case letters, digits, ".", "-" and "_", other
// characters turned into "-"; "new-game" when no letter or digit is left.
std::string GameIdOf(const std::string& folderName);

}  // namespace koma::tools
