// DataService: opening (with the first copy of a packaged database) and the story and
// resource picture queries.
#include "game/data/data_service.h"

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "game/data/data_base_path_define.h"
#include "game/data/data_service_queries.h"
#include "game/data/story/rs_path_define.h"

namespace koma::game {
namespace {

bool IsPackaged(const std::string& name) {
  return name == DataBasePathDefine::GAME_DATA_BASE_NAME || name == RSPathDefine::RS_DATA_NAME;
}

// Copies the packaged database into the data directory; a file that cannot be read writes
// nothing, so a later start does not keep an empty copy.
void CopyPackaged(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto bytes = engine::ReadFileBytes(from);
  if (!bytes)
    throw DataServiceError("Could not read the packaged database file: " + from.string());
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!engine::WriteFileAtomically(to, view))
    throw DataServiceError("Could not write the database file: " + to.string());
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

DataService::DataService(engine::Engine& engine, const std::string& DatabaseName)
    : DataService(DataServiceSetupFrom(engine), DatabaseName) {}

DataService::DataService(const DataServiceSetup& setup, const std::string& DatabaseName)
    : prefs_(setup.prefs), systemLanguage_(setup.systemLanguage) {
  auto log = [&](std::string_view line) {
    if (setup.log) setup.log(line);
  };
  std::filesystem::path path = setup.persistentDataPath / DatabaseName;
  bool present = std::filesystem::exists(path);
  if (IsPackaged(DatabaseName)) {
    if (!present) CopyPackaged(setup.gameFolder / DatabaseName, path);
    log("Database written");
  } else if (!present) {
    log("Database not in Persistent path");
    log("Database written");
  }
  _connection = std::make_unique<SqlConnection>(path, OptionsFor(DatabaseName, setup));
  log("Final PATH: " + path.string());
}

DataService::~DataService() = default;

void DataService::Close() { _connection->Close(); }

std::vector<directorText> DataService::GetdirectorText() { return All<directorText>("order by id"); }

std::optional<directorText> DataService::GetCutText(int idx) { return One<directorText>("where id = ?", idx); }

std::optional<directorText> DataService::GetCutTextByTextNo(int idx) {
  return One<directorText>("where textNo = ? order by id", idx);
}

std::vector<directorText> DataService::GetReviewTextFromStartToEnd(int startIdx, int endIdx) {
  return All<directorText>("where textNo >= ? and textNo <= ? order by id", startIdx, endIdx);
}

int DataService::GetRowNum() { return Count(directorText::kTable, ""); }

void DataService::PrepareStoryReading() {
  if (_connection->TableExists(directorText::kTable))
    _connection->Execute("create index if not exists directorText_textNo on directorText (textNo)");
  _connection->Execute("pragma locking_mode=exclusive");
}

int DataService::GetCutTextNo(int idx) {
  if (idx < 2) return 0;
  auto q = _connection->Query("select textNo from directorText where id <= ? and textNo > -1 order by id desc limit 1");
  q.Bind(1, idx);
  // No counted line at or before the cut: the cut is before the first line, text number 0.
  return q.Step() ? int(q.Int(0)) : 0;
}

std::optional<directorText> DataService::GetSceneNoByCutNo(int idx) {
  return One<directorText>("where id <= ? and dialog like ? order by id desc", idx, std::string("%SceneInfo-%"));
}

std::vector<directorEffCG> DataService::GetAllCutEffCG() { return All<directorEffCG>("where id >= 0 order by id"); }

std::optional<directorL2DModel> DataService::GetLastCutL2DModel(int idx, const std::string& modelNameIn) {
  return One<directorL2DModel>("where id <= ? and name = ? order by id desc", idx, modelNameIn);
}

std::optional<RsBGInfo> DataService::GetRsBGInfo(const std::string& name) {
  return One<RsBGInfo>("where name = ? order by id", name);
}

std::optional<RsCGInfo> DataService::GetRsCGInfo(const std::string& name) {
  return One<RsCGInfo>("where name = ? order by id", name);
}

// The element queries the header forwards to, instantiated here for every element table.
#define KOMA_ELEMENT_QUERIES(R)                                  \
  template std::optional<R> DataService::CutRow<R>(int);         \
  template std::optional<R> DataService::LastCutRow<R>(int);     \
  template void DataService::CreateTable<R>();
KOMA_ELEMENT_QUERIES(directorBackGround)
KOMA_ELEMENT_QUERIES(directorEffBGMovePart)
KOMA_ELEMENT_QUERIES(directorEffBGShade)
KOMA_ELEMENT_QUERIES(directorEffFGShade)
KOMA_ELEMENT_QUERIES(directorEffFGMoveShade)
KOMA_ELEMENT_QUERIES(directorEffMainViewShade)
KOMA_ELEMENT_QUERIES(directorEffAnime)
KOMA_ELEMENT_QUERIES(directorEffSDObj)
KOMA_ELEMENT_QUERIES(directorEffCG)
KOMA_ELEMENT_QUERIES(directorEffMov)
KOMA_ELEMENT_QUERIES(directorFullScreenMov)
KOMA_ELEMENT_QUERIES(directorEffParticle)
KOMA_ELEMENT_QUERIES(directorSEBGM)
KOMA_ELEMENT_QUERIES(directorSEEff)
KOMA_ELEMENT_QUERIES(directorSE2Eff)
KOMA_ELEMENT_QUERIES(directorShake)
KOMA_ELEMENT_QUERIES(directorCamera)
KOMA_ELEMENT_QUERIES(directorL2DModel)
#undef KOMA_ELEMENT_QUERIES

template void DataService::CreateTable<directorText>();
template void DataService::CreateTable<RsBGInfo>();
template void DataService::CreateTable<RsCGInfo>();

}  // namespace koma::game
