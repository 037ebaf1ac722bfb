// PlayerQueries: every query on the player database userinfo.db, over its one open connection:
// the save slots, the progress rows (where continue resumes, the furthest cut, one row per scene
// reached) and the unlocked CGs. Operations of several statements run in one transaction, so a
// crash leaves each of them whole or absent.
//
// Errors of the database throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/player/player_records.h"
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

  // Unlocked CGs.
  void CreateCGCDB();
  void ResetCGCDB();
  void InitCGCDB();
  void UpdateCGCInfo(const std::string& CGNameInput);
  std::vector<CGCollectionInfo> GetCGCInfo(int cgIdxInput);
  int GetCGCNum(int cgIdxInput);

 private:
  TableQueries tables_;
};

}  // namespace koma::game
