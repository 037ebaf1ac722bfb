// Whether a game's databases are there, as new as their sources, and open with its key.
#include "tools/story/built_databases.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "game/data/sql_connection.h"

namespace koma::tools {
namespace {

namespace fs = std::filesystem;

// A database of the game and what it is built from.
struct BuiltFrom {
  const char* database;
  const char* sources;  // the folder beside it
  const char* tool;     // the command that builds it
  const char* options;  // the rest of that command
};

constexpr BuiltFrom kDatabases[] = {
    {"gamedata.db", "story", "koma build", "story -o gamedata.db --key-from game.ini"},
    {"rsinfo.db", "pictures", "koma pack", "pictures -o rsinfo.db --key-from game.ini"},
};

// The newest file under `folder` with its time; nothing when it holds none.
std::optional<std::pair<fs::path, fs::file_time_type>> NewestFile(const fs::path& folder) {
  std::optional<std::pair<fs::path, fs::file_time_type>> newest;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::file_time_type time = it->last_write_time(ec);
    if (!ec && (!newest || time > newest->second)) newest.emplace(it->path(), time);
  }
  return newest;
}

bool OpensWithKey(const fs::path& database, const std::string& keyText) {
  try {
    game::SqlOpenOptions options;
    options.keyText = keyText;
    game::SqlConnection connection(database, options);
    return true;
  } catch (const game::DataServiceError&) {
    return false;
  }
}

// The line of game.ini that sets db_key (0 when none does): where a maker changes the key.
int KeyLine(const fs::path& gameIni) {
  std::ifstream in(gameIni);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 6, "db_key") == 0) return number;
  }
  return 0;
}

}  // namespace

BuiltDatabases CheckBuiltDatabases(const fs::path& gameDir, const std::string* keyText) {
  BuiltDatabases result;
  std::string locked;
  std::error_code ec;
  for (const BuiltFrom& built : kDatabases) {
    const fs::path database = gameDir / built.database;
    const fs::path sources = gameDir / built.sources;
    const std::string rebuild = "`" + std::string(built.tool) + " " + built.options + "` in " + gameDir.string();
    if (!fs::exists(database, ec)) {
      if (fs::is_directory(sources, ec))
        result.problems.push_back(
            {{database.string(), 0}, "missing: build it from " + std::string(built.sources) + "/ with " + rebuild});
      continue;
    }
    if (keyText && !OpensWithKey(database, *keyText)) {
      locked += (locked.empty() ? "" : " and ") + std::string(built.database);
      continue;
    }
    const auto newest = NewestFile(sources);
    if (newest && newest->second > fs::last_write_time(database, ec) && !ec)
      result.problems.push_back(
          {{database.string(), 0},
           "older than " + newest->first.string() + ", changed since it was built: rebuild it with " + rebuild});
  }
  if (!locked.empty()) {
    result.keyFails = true;
    const fs::path gameIni = gameDir / "game.ini";
    result.problems.push_back({{gameIni.string(), KeyLine(gameIni)},
                               locked + " cannot be opened with this db_key: the databases were built with another "
                                        "key: rebuild them with `koma build` and `koma pack` (a damaged file reads "
                                        "the same)"});
  }
  return result;
}

}  // namespace koma::tools
