// UserIOLink: the player's records in userinfo.db for every other component — save slots, the
// quick and auto slots (a table of their own, QuickSaveInfo, never among the numbered slots),
// the current position that continue resumes, the furthest cut reached, the scenes reached,
// the lines read and the unlocked CGs. The position recorded is read from the cut cursor (DataLink) of the
// shared data object at the time of the call; records that carry a picture of the stage get it
// from the ScreenShotCtrl on the scene's main camera.
//
// Starts on the shared data object (tagged "DataBase"): it opens userinfo.db and creates its
// three tables, keeping the database for the life of the scene. A database that cannot be
// opened ends the run with the error (the engine's Fail); the link then reads nothing and
// writes nothing. The tables are five: the quick and auto slots' table and the lines read
// (ReadLineInfo) are created beside the three of the slots, the progress and the CGs. Without a cut cursor the position
// is cut 0 of no scene. Without a main camera carrying a ScreenShotCtrl, or without a renderer (unit tests), records
// are written without a picture: their screenshot name stays empty.
//
// Ids of 0 or less are placeholders, never slots or scenes: loads log and read id 1 instead,
// the lookup by scene and the delete log and do nothing, and a scene marker numbered outside
// 1..65534 is logged and not recorded (it would overwrite the current position or the
// furthest-cut row).
//
// The lines read are those of the story edition the cut cursor's database holds; they are kept
// in memory, where noting a line costs a few comparisons, and written in the transaction of
// every progress record and save that follows (and when the scene ends), so that a crash
// leaves the record as it was with the last progress, never half written. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/data_service.h"
#include "game/data/player/cg_collection_recorder.h"
#include "game/data/player/read_lines.h"

namespace koma::game {

class DataLink;
class ScreenShotCtrl;

class UserIOLink : public engine::Component, public CGCollectionRecorder {
  KOMA_COMPONENT(UserIOLink)
 public:
  static constexpr const char* kEndingContentsText = "The End";
  static constexpr int kEndingCutsBack = 2;  // the end marker's progress is recorded this many cuts before it

  void Start() override { LinkSaveBase(); }
  void OnDestroy() override;

  void LinkSaveBase();

  // Saves.
  const std::vector<SaveInfo>& GetSaveInfo();
  void AddSaveInfo();
  void RewriteSaveInfo(int id);
  std::optional<SaveInfo> LoadSaveInfo(int Id);
  void DelSaveInfo(int Id);

  // The quick and auto slots (QuickSaveInfo::kQuickId, kAutoId): the current position with a
  // screenshot, written as a slot is, replacing the slot of that kind.
  void RewriteQuickSaveInfo(int id);
  std::optional<QuickSaveInfo> LoadQuickSaveInfo(int id);
  const std::vector<QuickSaveInfo>& GetQuickSaveInfo();
  void DelQuickSaveInfo(int id);

  // Progress.
  std::optional<AchievedInfo> GetCurrAchievedInfo();
  void UpdateCurrAchievedInfo();
  void UpdateCurrAchievedInfoForEnding();
  const std::vector<AchievedInfo>& GetAchievedInfo();
  void AddAchievedInfo(const std::string& sceneImg);
  std::optional<AchievedInfo> LoadAchievedInfo(int Id);
  std::optional<AchievedInfo> GetAchievedInfoByScene(int sceneNo);
  std::optional<AchievedInfo> GetLastAchievedInfo();
  void UpdateLastAchievedInfo(int lastCutNo);

  // Lines read, by text number. A line read for the first time since the scene started is read
  // but not read before (the backlog tells lines met again from those being met now).
  bool IsLineRead(int textNo);
  bool IsLineReadBefore(int textNo);
  void NoteLineRead(int textNo);
  // Loads the record now, once the cut cursor has opened the story: the story scene's start,
  // where a new edition's fingerprint (a read of the whole dialogue) keeps no line waiting.
  void PrepareReadLines() { readLines(); }

  // Unlocked CGs.
  void setCGCollInfo(const std::string& CGName) override;
  std::vector<CGCollectionInfo> GetCGCollectionInfo(int CGIdx);

  DataService* dataService() const { return ds.get(); }

 private:
  // What the cut cursor says now.
  struct Position {
    int cutNo = 0;
    int sceneNo = 0;
    std::string sceneName;
    std::string contentsText;
  };
  Position CurrentPosition() const;
  DataLink* cutCursor() const;
  ScreenShotCtrl* screenShotCtrl() const;
  // Writes the slot row with `writeRow` (which answers the slot id), captures its picture and
  // names it in the row, in one transaction: one sync to disk, and a crash leaves the slot
  // whole or as it was. `quick` says the row is one of the quick and auto slots.
  void SaveWithScreenShot(const std::function<int(const Position&)>& writeRow, bool quick = false);
  void RecordCurrentPosition(int cutNo, const Position& position, const std::string& contentsText);
  // Runs `write` and writes the lines read when they changed, in one transaction.
  void WriteWithReadLines(const std::function<void()>& write);
  // The lines read of the current story edition, loaded on first use.
  ReadLines& readLines();

  std::unique_ptr<DataService> ds;
  engine::GameObject* dataBase = nullptr;
  std::vector<SaveInfo> saveInfo;
  std::vector<QuickSaveInfo> quickSaveInfo;
  std::vector<AchievedInfo> achievedInfo;
  std::optional<ReadLines> readLines_;
  ReadLines firstReadInScene_;
  std::string edition_;
  bool readLinesChanged_ = false;
};

}  // namespace koma::game
