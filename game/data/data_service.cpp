// DataService: opening a database, with the refresh of a packaged one's copy.
#include "game/data/data_service.h"

#include "engine/core/engine.h"
#include "game/data/data_base_path_define.h"
#include "game/data/key_derivation.h"
#include "game/data/packaged_copy.h"
#include "game/data/story/rs_path_define.h"

namespace koma::game {
namespace {

bool IsPackaged(const std::string& name) {
  return name == DataBasePathDefine::GAME_DATA_BASE_NAME || name == RSPathDefine::RS_DATA_NAME;
}

// The player's files are written often and must survive a crash at any moment. The write-ahead
// log makes each write atomic at a twentieth of the cost of a rollback journal, and full sync
// keeps every write that returned even through a power loss.
SqlOpenOptions OptionsFor(const std::string& name, const DataServiceSetup& setup) {
  SqlOpenOptions options;
  options.keyText = setup.keyText;
  if (name == DataBasePathDefine::USER_DATA_BASE_NAME || name == DataBasePathDefine::SYS_DATA_BASE_NAME) {
    options.journalMode = "wal";
    options.synchronous = "full";
  }
  return options;
}

// Opens the file of `name` in the data directory, copying the packaged file there first where
// there is one, and logs each step.
std::unique_ptr<SqlConnection> OpenConnection(const DataServiceSetup& setup, const std::string& name) {
  auto log = [&](std::string_view line) {
    if (setup.log) setup.log(line);
  };
  std::filesystem::path path = setup.persistentDataPath / name;
  bool present = std::filesystem::exists(path);
  if (IsPackaged(name)) {
    if (RefreshPackagedCopy({setup.gameFolder / name, path, setup.keyText}) == CopyOutcome::kInUse)
      log(InUseLogLine(path));
    log("Database written");
  } else if (!present) {
    log("Database not in Persistent path");
    log("Database written");
  }
  auto connection = std::make_unique<SqlConnection>(path, OptionsFor(name, setup));
  log("Final PATH: " + path.string());
  return connection;
}

}  // namespace

DataServiceSetup DataServiceSetupFrom(engine::Engine& engine) {
  DataServiceSetup setup;
  setup.persistentDataPath = engine.paths().persistentDataPath;
  setup.gameFolder = engine.paths().gameFolder;
  setup.log = [&engine](std::string_view line) { engine.log.Write(line); };
  setup.prefs = &engine.prefs;
  setup.systemLanguage = engine.app.systemLanguage();
  engine::GameObject* keyHolder = engine.scene() ? engine.scene()->FindWithTag("EffTotal") : nullptr;
  if (!keyHolder) throw DataServiceError("The scene has no object tagged EffTotal to give the database key");
  setup.keyText = keyHolder->name();
  return setup;
}

void PrepareDatabaseKeys(const DataServiceSetup& setup) {
  if (!SqlConnection::KeyedBuild()) return;
  for (const char* name : {RSPathDefine::RS_DATA_NAME, DataBasePathDefine::GAME_DATA_BASE_NAME,
                           DataBasePathDefine::SYS_DATA_BASE_NAME, DataBasePathDefine::USER_DATA_BASE_NAME})
    CodecKeyFor(setup.keyText, setup.persistentDataPath / name);
}

DataService::DataService(engine::Engine& engine, const std::string& DatabaseName)
    : DataService(DataServiceSetupFrom(engine), DatabaseName) {}

DataService::DataService(const DataServiceSetup& setup, const std::string& DatabaseName)
    : _connection(OpenConnection(setup, DatabaseName)),
      story_(*_connection, setup.prefs),
      resources_(*_connection),
      player_(*_connection),
      settings_(*_connection, setup.systemLanguage) {}

DataService::~DataService() = default;

void DataService::Close() { _connection->Close(); }

}  // namespace koma::game
