// The databases of a game folder against the sources beside them: gamedata.db missing while
// story/ is there, either database older than the newest file of its sources (story/ for
// gamedata.db, pictures/ for rsinfo.db), and databases the db_key of game.ini cannot open. A
// wrong key is one cause and gets one message, whichever databases it locks out. `koma lint`
// reports these as problems; `koma play` shows them as warnings before the game starts, without
// trying the key (a keyed open costs a key derivation, and the story scene reports its own).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

struct BuiltDatabases {
  std::vector<Diagnostic> problems;
  bool keyFails = false;  // a database is there that the key cannot open
};

// `keyText` null: the key is not tried.
BuiltDatabases CheckBuiltDatabases(const std::filesystem::path& gameDir, const std::string* keyText);

}  // namespace koma::tools
