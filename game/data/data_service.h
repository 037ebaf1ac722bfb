// DataService: one open database of the game (the story script gamedata.db, the resource
// pictures rsinfo.db, the player records userinfo.db or the settings sysinfo.db). Opening a
// packaged database first brings its copy in the data directory in step with the game folder's
// file (RefreshPackagedCopy), then opens the copy keyed with the game's key text. The queries of each database live in
// its own class over the one connection (StoryQueries, ResourceQueries, PlayerQueries, SettingsQueries), reached from
// here; every query binds its values and runs a statement prepared once for the life of the connection. Records are
// handed out as new values.
//
// Errors of the database layer (a file that cannot be opened, a wrong key, a failed statement)
// throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "game/data/player/player_queries.h"
#include "game/data/player/settings_queries.h"
#include "game/data/sql_connection.h"
#include "game/data/story/resource_queries.h"
#include "game/data/story/story_queries.h"

namespace koma::engine {
class Engine;
class KeyValueStore;
}  // namespace koma::engine

namespace koma::game {

// Where a DataService finds its files and what it needs besides them.
struct DataServiceSetup {
  std::filesystem::path persistentDataPath;  // the player's files and the copies
  std::filesystem::path gameFolder;          // the packaged gamedata.db and rsinfo.db
  std::string keyText;                       // never logged
  std::function<void(std::string_view)> log;
  const engine::KeyValueStore* prefs = nullptr;  // "langIdx" for directorText's language choice
  engine::SystemLanguage systemLanguage = engine::SystemLanguage::kUnknown;
};

// The setup of a DataService in the running game: the engine's paths, log and key-value store,
// and the key text, which is the name of the scene object tagged "EffTotal". Throws
// DataServiceError when the scene has no such object.
DataServiceSetup DataServiceSetupFrom(engine::Engine& engine);

// Derives this process's keys of the four databases of the data directory (as they are now, or
// the salts their files will be made with), so that their later opens skip the derivation. Safe
// on a worker thread; the loading scene does it while it waits.
void PrepareDatabaseKeys(const DataServiceSetup& setup);

class DataService {
 public:
  DataService(engine::Engine& engine, const std::string& DatabaseName);
  DataService(const DataServiceSetup& setup, const std::string& DatabaseName);
  ~DataService();
  DataService(const DataService&) = delete;
  DataService& operator=(const DataService&) = delete;

  void Close();
  SqlConnection& connection() { return *_connection; }

  // The queries of the database this one was opened on; those of another database find no
  // tables of theirs here and fail as a failed statement does.
  StoryQueries& story() { return story_; }
  ResourceQueries& resources() { return resources_; }
  PlayerQueries& player() { return player_; }
  SettingsQueries& settings() { return settings_; }

  // The scene marker row at or before cut `idx`, as story().GetSceneNoByCutNo: the director
  // restores the scene of a cut through the cursor's DataService.
  std::optional<directorText> GetSceneNoByCutNo(int idx) { return story_.GetSceneNoByCutNo(idx); }

 private:
  std::unique_ptr<SqlConnection> _connection;
  StoryQueries story_;
  ResourceQueries resources_;
  PlayerQueries player_;
  SettingsQueries settings_;
};

}  // namespace koma::game
