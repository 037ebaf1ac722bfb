// DataService: one open database of the game (the story script gamedata.db, the resource
// pictures rsinfo.db, the player records userinfo.db or the settings sysinfo.db) and every
// query on it. Opening copies a packaged database into the data directory the first time,
// then opens the copy keyed with the game's key text. Every query binds its values and runs a
// statement prepared once for the life of the connection. Records are handed out as new values.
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
#include <vector>

#include "engine/core/application.h"
#include "game/data/player/player_records.h"
#include "game/data/sql_connection.h"
#include "game/data/story/resource_records.h"
#include "game/data/story/story_records.h"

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

class DataService {
 public:
  DataService(engine::Engine& engine, const std::string& DatabaseName);
  DataService(const DataServiceSetup& setup, const std::string& DatabaseName);
  ~DataService();

  void Close();
  SqlConnection& connection() { return *_connection; }

  // Story script (gamedata.db).
  std::vector<directorText> GetdirectorText();
  std::optional<directorText> GetCutText(int idx);
  std::optional<directorText> GetCutTextByTextNo(int idx);
  std::vector<directorText> GetReviewTextFromStartToEnd(int startIdx, int endIdx);
  int GetRowNum();
  // Readies the story database for the cut cursor, which only reads it from then on: an index
  // of directorText by text number (for the scroll-back, the backlog and the row count, which
  // would otherwise read the whole table), and the file's lock kept while the connection is
  // open, so that each query does not lock it again and look for a journal left by a crash.
  void PrepareStoryReading();
  int GetCutTextNo(int idx);
  std::optional<directorText> GetSceneNoByCutNo(int idx);
  std::vector<directorEffCG> GetAllCutEffCG();

  // The element row of cut `idx` (exact), or the last one at or before it.
  std::optional<directorBackGround> GetCutBackGround(int idx) { return CutRow<directorBackGround>(idx); }
  std::optional<directorBackGround> GetLastCutBackGround(int idx) { return LastCutRow<directorBackGround>(idx); }
  std::optional<directorEffBGMovePart> GetCutEffBGMovePart(int idx) { return CutRow<directorEffBGMovePart>(idx); }
  std::optional<directorEffBGMovePart> GetLastCutEffBGMovePart(int idx) { return LastCutRow<directorEffBGMovePart>(idx); }
  std::optional<directorEffBGShade> GetCutEffBGShade(int idx) { return CutRow<directorEffBGShade>(idx); }
  std::optional<directorEffBGShade> GetLastCutEffBGShade(int idx) { return LastCutRow<directorEffBGShade>(idx); }
  std::optional<directorEffFGShade> GetCutEffFGShade(int idx) { return CutRow<directorEffFGShade>(idx); }
  std::optional<directorEffFGShade> GetLastCutEffFGShade(int idx) { return LastCutRow<directorEffFGShade>(idx); }
  std::optional<directorEffFGMoveShade> GetCutEffFGMoveShade(int idx) { return CutRow<directorEffFGMoveShade>(idx); }
  std::optional<directorEffFGMoveShade> GetLastCutEffFGMoveShade(int idx) { return LastCutRow<directorEffFGMoveShade>(idx); }
  std::optional<directorEffMainViewShade> GetCutEffMainViewShade(int idx) { return CutRow<directorEffMainViewShade>(idx); }
  std::optional<directorEffMainViewShade> GetLastCutEffMainViewShade(int idx) { return LastCutRow<directorEffMainViewShade>(idx); }
  std::optional<directorEffAnime> GetCutEffAnime(int idx) { return CutRow<directorEffAnime>(idx); }
  std::optional<directorEffAnime> GetLastCutEffAnime(int idx) { return LastCutRow<directorEffAnime>(idx); }
  std::optional<directorEffSDObj> GetCutEffSDObj(int idx) { return CutRow<directorEffSDObj>(idx); }
  std::optional<directorEffSDObj> GetLastCutEffSDObj(int idx) { return LastCutRow<directorEffSDObj>(idx); }
  std::optional<directorEffCG> GetCutEffCG(int idx) { return CutRow<directorEffCG>(idx); }
  std::optional<directorEffCG> GetLastCutEffCG(int idx) { return LastCutRow<directorEffCG>(idx); }
  std::optional<directorEffMov> GetCutEffMov(int idx) { return CutRow<directorEffMov>(idx); }
  std::optional<directorEffMov> GetLastCutEffMov(int idx) { return LastCutRow<directorEffMov>(idx); }
  std::optional<directorFullScreenMov> GetCutFullScreenMov(int idx) { return CutRow<directorFullScreenMov>(idx); }
  std::optional<directorFullScreenMov> GetLastCutFullScreenMov(int idx) { return LastCutRow<directorFullScreenMov>(idx); }
  std::optional<directorEffParticle> GetCutEffParticle(int idx) { return CutRow<directorEffParticle>(idx); }
  std::optional<directorEffParticle> GetLastCutEffParticle(int idx) { return LastCutRow<directorEffParticle>(idx); }
  std::optional<directorSEBGM> GetCutSEBGM(int idx) { return CutRow<directorSEBGM>(idx); }
  std::optional<directorSEBGM> GetLastCutSEBGM(int idx) { return LastCutRow<directorSEBGM>(idx); }
  std::optional<directorSEEff> GetCutSEEff(int idx) { return CutRow<directorSEEff>(idx); }
  std::optional<directorSEEff> GetLastCutSEEff(int idx) { return LastCutRow<directorSEEff>(idx); }
  std::optional<directorSE2Eff> GetCutSE2Eff(int idx) { return CutRow<directorSE2Eff>(idx); }
  std::optional<directorSE2Eff> GetLastCutSE2Eff(int idx) { return LastCutRow<directorSE2Eff>(idx); }
  std::optional<directorShake> GetCutShake(int idx) { return CutRow<directorShake>(idx); }
  std::optional<directorShake> GetLastCutShake(int idx) { return LastCutRow<directorShake>(idx); }
  std::optional<directorCamera> GetCutCamera(int idx) { return CutRow<directorCamera>(idx); }
  std::optional<directorCamera> GetLastCutCamera(int idx) { return LastCutRow<directorCamera>(idx); }
  std::optional<directorL2DModel> GetCutL2DModel(int idx) { return CutRow<directorL2DModel>(idx); }
  std::optional<directorL2DModel> GetLastCutL2DModel(int idx, const std::string& modelNameIn);

  // Resource pictures (rsinfo.db).
  std::optional<RsBGInfo> GetRsBGInfo(const std::string& name);
  std::optional<RsCGInfo> GetRsCGInfo(const std::string& name);

  // Saves (userinfo.db).
  void CreateSaveDB();
  void ResetSaveDB();
  void InitSaveDB();
  int AddSaveInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText);
  int RewriteSaveInfo(int idIn, int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText);
  void UpdateSaveInfoScreenShot(int id, const std::string& SaveScreenShot);
  std::optional<SaveInfo> LoadSaveInfo(int IdInput);
  void DeleteSaveInfo(int IdInput);
  std::vector<SaveInfo> GetSaveInfo();
  int GetSaveNum();

  // Progress (userinfo.db).
  void CreateAchievedDB();
  void ResetAchievedDB();
  void InitAchievedDB();
  void UpdateCurrAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText,
                              const std::string& ScreenShot);
  std::optional<AchievedInfo> GetCurrAchievedInfo();
  void AddAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText,
                       const std::string& ScreenShot);
  std::vector<AchievedInfo> GetAchievedInfo();
  std::optional<AchievedInfo> LoadAchievedInfo(int idInput);
  std::optional<AchievedInfo> GetAchievedInfoByScene(int sceneNo);
  void UpdateLastAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText,
                              const std::string& ScreenShot);
  std::optional<AchievedInfo> GetLastAchievedInfo();

  // Settings (sysinfo.db).
  void CreateSysDB();
  void ResetSysDB();
  void InitSysDB();
  void UpdateSysInfo(const std::string& name, int setValue);
  int GetSysInfo(const std::string& name);
  std::string GetSysInfoForResolution(const std::string& name);
  std::string GetSysInfoForLang(const std::string& name);

  // Unlocked CGs (userinfo.db).
  void CreateCGCDB();
  void ResetCGCDB();
  void InitCGCDB();
  void UpdateCGCInfo(const std::string& CGNameInput);
  std::vector<CGCollectionInfo> GetCGCInfo(int cgIdxInput);
  int GetCGCNum(int cgIdxInput);

  // The story's CG catalogue (gamedata.db).
  void CreateCGNDB();
  void ResetCGNDB();
  void InitCGNDB();
  void UpdateCGNInfo(const std::string& CGNameInput);
  int GetCGNumPerIdx(int cgIdxInput);
  int GetCGGroupNum();
  int GetCGTotalNum();

  // Creates the table of record R if absent; an existing table keeps its rows and gets any
  // column of R that it lacks.
  template <class R>
  void CreateTable();

 private:
  template <class R>
  std::optional<R> CutRow(int idx);
  template <class R>
  std::optional<R> LastCutRow(int idx);
  template <class R, class... Args>
  std::optional<R> One(const std::string& whereAndOrder, const Args&... args);
  template <class R, class... Args>
  std::vector<R> All(const std::string& whereAndOrder, const Args&... args);
  template <class... Args>
  int Count(const std::string& table, const std::string& where, const Args&... args);
  // Writes `record`; with `orReplace` its id replaces any row that has it, otherwise the
  // database hands out the id. Returns the id written.
  template <class R>
  int Write(const R& record, bool orReplace);
  template <class R>
  R Read(SqlQuery& query);
  template <class R>
  void ResetTable(const std::function<void()>& create);
  template <class R>
  void UnlockCG(const std::string& name);

  std::unique_ptr<SqlConnection> _connection;
  const engine::KeyValueStore* prefs_ = nullptr;
  engine::SystemLanguage systemLanguage_ = engine::SystemLanguage::kUnknown;
};

}  // namespace koma::game
