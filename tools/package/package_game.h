// `koma package DIR -o OUT`: a folder a player runs on another Debian machine. OUT holds the
// built game (DIR without its sources: the story files and the pictures that went into the
// databases), the running `koma` as bin/koma with its media module under lib/koma, and the
// launcher `play`, which plays the game from wherever OUT is moved and passes its arguments on
// to `koma play`. The folder is made whole or not at all (tools/made_folder.h).
#pragma once

#include <filesystem>
#include <ostream>

namespace koma::tools {

struct PackageOptions {
  std::filesystem::path game;  // a built game folder: gamedata.db and rsinfo.db beside game.ini
  std::filesystem::path out;   // the folder to make; it must not exist, or be empty
};

// Makes the package; messages go to `info` and `errors`. Returns the process exit code.
int PackageTask(const PackageOptions& options, std::ostream& info, std::ostream& errors);

}  // namespace koma::tools
