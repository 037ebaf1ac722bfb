// Where the game's files are: the read-only game folder (its package assets) and the
// persistent data directory where the player's own files live; and the check that a name
// given from outside (a scene, a screenshot) stays one file inside the folder it is meant for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace koma::engine {

struct Paths {
  std::filesystem::path gameFolder;          // read-only package assets
  std::filesystem::path persistentDataPath;  // the player's files; created at start

  // $XDG_DATA_HOME/koma/<gameId>, or ~/.local/share/koma/<gameId>.
  static std::filesystem::path DefaultDataDir(const std::string& gameId);
};

// Whether `name` names a file inside a folder and nothing else: not empty, no '/', '\\' or NUL,
// not starting with '.' (so neither ".." nor a hidden file).
bool IsPlainFileName(std::string_view name);

}  // namespace koma::engine
