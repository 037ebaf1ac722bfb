// PlayerQueries: every query on the player database userinfo.db, over its one open connection:
// the save slots, the quick and auto slots, the progress rows (where continue resumes, the furthest cut, one row per
// scene reached), the lines read (one row per story edition, table ReadLineInfo) and the unlocked CGs. Operations of
// several statements run in one transaction, so a crash leaves each of them whole or absent.
//
// Errors of the database throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/player/player_records.h"
#include "game/data/player/read_lines.h"
#include "game/data/table_queries.h"

namespace koma::game {

class PlayerQueries {
 public:
  explicit PlayerQueries(SqlConnection& connection) : tables_(connection) {}

  // Saves.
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

  // The quick and auto slots (QuickSaveInfo::kQuickId, kAutoId): one row each, replaced whole.
  void CreateQuickSaveDB();
  void WriteQuickSaveInfo(int id, int CutNo, int SceneNo, const std::string& SceneName,
                          const std::string& ContentsText);
  void UpdateQuickSaveInfoScreenShot(int id, const std::string& SaveScreenShot);
  std::optional<QuickSaveInfo> LoadQuickSaveInfo(int id);
  void DeleteQuickSaveInfo(int id);
  std::vector<QuickSaveInfo> GetQuickSaveInfo();

  // Progress.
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

  // The lines read of the story edition `edition` (StoryQueries::Edition): none read when the
  // edition has no row or its row is damaged, which `damaged` then says.
  void CreateReadLineDB();
  ReadLines LoadReadLines(const std::string& edition, bool* damaged = nullptr);
  void WriteReadLines(const std::string& edition, const ReadLines& lines);

  // Unlocked CGs.
  void CreateCGCDB();
  void ResetCGCDB();
  void InitCGCDB();
  void UpdateCGCInfo(const std::string& CGNameInput);
  std::vector<CGCollectionInfo> GetCGCInfo(int cgIdxInput);
  int GetCGCNum(int cgIdxInput);

 private:
  // Names the screenshot in the row `id` of R's table; a row that is not there gets none.
  template <class R>
  void NameScreenShot(int id, const std::string& SaveScreenShot);

  TableQueries tables_;
};

}  // namespace koma::game
