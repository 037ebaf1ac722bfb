// The default persistent data directory of a game, and plain file names.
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

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.front() != '.' &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace koma::engine
