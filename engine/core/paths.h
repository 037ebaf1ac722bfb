// Where the game's files are: the read-only game folder (its package assets) and the
// persistent data directory where the player's own files live.
#pragma once

#include <filesystem>
#include <string>

namespace koma::engine {

struct Paths {
  std::filesystem::path gameFolder;          // read-only package assets
  std::filesystem::path persistentDataPath;  // the player's files; created at start

  // $XDG_DATA_HOME/koma/<gameId>, or ~/.local/share/koma/<gameId>.
  static std::filesystem::path DefaultDataDir(const std::string& gameId);
};

}  // namespace koma::engine
