// The default persistent data directory of a game.
#include "engine/core/paths.h"

#include <cstdlib>

namespace koma::engine {

std::filesystem::path Paths::DefaultDataDir(const std::string& gameId) {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
  else base = std::filesystem::temp_directory_path();
  return base / "koma" / gameId;
}

}  // namespace koma::engine
