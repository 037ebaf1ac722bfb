// PlayerQueries: the save slots, the progress rows, the lines read and the unlocked CGs of userinfo.db.
#include "game/data/player/player_queries.h"

#include "game/data/player/cg_unlock.h"

namespace koma::game {

// ---- Saves

void PlayerQueries::CreateSaveDB() {
  tables_.connection().InTransaction([&] {
    tables_.CreateTable<SaveInfo>();
    // GetSaveNum ignores ids of 0 and below, so the initial row is written whenever there are no
    // numbered saves, not just for a new table. InitSaveDB writes in replace mode, so it can run
    // again.
    if (GetSaveNum() == 0) InitSaveDB();
  });
}

void PlayerQueries::ResetSaveDB() {
  tables_.ResetTable<SaveInfo>([&] { CreateSaveDB(); });
}

void PlayerQueries::InitSaveDB() { tables_.Write(SaveInfo{}, true); }

int PlayerQueries::AddSaveInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText) {
  // The 0 is a placeholder, since a plain insert leaves the id to the database; the result is the
  // new slot's id. The screenshot name starts empty and is filled in by UpdateSaveInfoScreenShot.
  return tables_.Write(SaveInfo{0, CutNo, SceneNo, SceneName, ContentsText, "", DateTime::Now()}, false);
}

int PlayerQueries::RewriteSaveInfo(int idIn, int CutNo, int SceneNo, const std::string& SceneName,
                                   const std::string& ContentsText) {
  // The whole row is replaced, so the slot's earlier screenshot name is cleared and has to be set
  // again afterwards.
  return tables_.Write(SaveInfo{idIn, CutNo, SceneNo, SceneName, ContentsText, "", DateTime::Now()}, true);
}

// Shared by the normal and the quick slots. It reads the row, changes one field and writes it all
// back in a single transaction, so the slot's other values and its save time are kept.
template <class R>
void PlayerQueries::NameScreenShot(int id, const std::string& SaveScreenShot) {
  tables_.connection().InTransaction([&] {
    // A slot that has no row gets no screenshot name: writing one would make a half-empty save.
    auto save = tables_.One<R>("where id = ?", id);
    if (!save) return;
    save->SaveScreenShot = SaveScreenShot;
    tables_.Write(*save, true);
  });
}

void PlayerQueries::UpdateSaveInfoScreenShot(int id, const std::string& SaveScreenShot) {
  NameScreenShot<SaveInfo>(id, SaveScreenShot);
}

std::optional<SaveInfo> PlayerQueries::LoadSaveInfo(int IdInput) {
  return tables_.One<SaveInfo>("where id = ?", IdInput);
}

// Deleting an id that has no row changes nothing.
void PlayerQueries::DeleteSaveInfo(int IdInput) {
  auto q = tables_.connection().Query("delete from SaveInfo where id = ?");
  q.Bind(1, IdInput);
  q.Run();
}

std::vector<SaveInfo> PlayerQueries::GetSaveInfo() { return tables_.All<SaveInfo>("where id > 0 order by id"); }

int PlayerQueries::GetSaveNum() { return tables_.Count(SaveInfo::kTable, "where id > 0"); }

// ---- The quick and auto slots

void PlayerQueries::CreateQuickSaveDB() { tables_.CreateTable<QuickSaveInfo>(); }

void PlayerQueries::WriteQuickSaveInfo(int id, int CutNo, int SceneNo, const std::string& SceneName,
                                       const std::string& ContentsText) {
  QuickSaveInfo row;
  // The common fields live in the SaveInfo base, so that part is assigned as a whole. The empty
  // text again clears the slot's earlier screenshot name.
  static_cast<SaveInfo&>(row) = SaveInfo{id, CutNo, SceneNo, SceneName, ContentsText, "", DateTime::Now()};
  tables_.Write(row, true);
}

void PlayerQueries::UpdateQuickSaveInfoScreenShot(int id, const std::string& SaveScreenShot) {
  NameScreenShot<QuickSaveInfo>(id, SaveScreenShot);
}

std::optional<QuickSaveInfo> PlayerQueries::LoadQuickSaveInfo(int id) {
  return tables_.One<QuickSaveInfo>("where id = ?", id);
}

void PlayerQueries::DeleteQuickSaveInfo(int id) {
  auto q = tables_.connection().Query("delete from QuickSaveInfo where id = ?");
  q.Bind(1, id);
  q.Run();
}

// Unlike GetSaveInfo, this applies no id filter, so a row with id 0 is listed too.
std::vector<QuickSaveInfo> PlayerQueries::GetQuickSaveInfo() { return tables_.All<QuickSaveInfo>("order by id"); }

// ---- Progress

void PlayerQueries::CreateAchievedDB() {
  tables_.CreateTableFilledBy<AchievedInfo>([&] { InitAchievedDB(); });
}

void PlayerQueries::ResetAchievedDB() {
  tables_.ResetTable<AchievedInfo>([&] { CreateAchievedDB(); });
}

// Writes blank rows under the two reserved ids in one transaction. Because it replaces, running it
// on a filled table would blank the current and furthest progress but leave the scene rows alone.
void PlayerQueries::InitAchievedDB() {
  tables_.connection().InTransaction([&] {
    for (int id : {AchievedInfo::kCurrentId, AchievedInfo::kFurthestId}) {
      AchievedInfo row;
      row.id = id;
      tables_.Write(row, true);
    }
  });
}

void PlayerQueries::UpdateCurrAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                           const std::string& ContentsText, const std::string& ScreenShot) {
  tables_.Write(
      AchievedInfo{AchievedInfo::kCurrentId, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()},
      true);
}

std::optional<AchievedInfo> PlayerQueries::GetCurrAchievedInfo() { return LoadAchievedInfo(AchievedInfo::kCurrentId); }

void PlayerQueries::AddAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                    const std::string& ContentsText, const std::string& ScreenShot) {
  // The scene number doubles as the row id, so a scene keeps one row: reaching scene 12 again
  // replaces row 12. SceneNo must lie from 1 to 65534 for GetAchievedInfo to list it, and must not
  // equal a reserved id.
  tables_.Write(AchievedInfo{SceneNo, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()}, true);
}

std::vector<AchievedInfo> PlayerQueries::GetAchievedInfo() {
  // Both bounds are exclusive: ids 1 to 65534 are returned, which, with the id being the scene
  // number, puts them in scene order.
  return tables_.All<AchievedInfo>("where id > 0 and id < 65535 order by id");
}

std::optional<AchievedInfo> PlayerQueries::LoadAchievedInfo(int idInput) {
  return tables_.One<AchievedInfo>("where id = ?", idInput);
}

std::optional<AchievedInfo> PlayerQueries::GetAchievedInfoByScene(int sceneNo) {
  // Searches the scene column within the same id range as GetAchievedInfo; should several rows
  // match, the lowest id wins.
  return tables_.One<AchievedInfo>("where id > 0 and id < 65535 and AchievedSceneNo = ? order by id", sceneNo);
}

// Overwrites the furthest row without comparing it with the stored one, so the caller decides
// whether the new position is really further.
void PlayerQueries::UpdateLastAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                           const std::string& ContentsText, const std::string& ScreenShot) {
  tables_.Write(
      AchievedInfo{AchievedInfo::kFurthestId, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()},
      true);
}

std::optional<AchievedInfo> PlayerQueries::GetLastAchievedInfo() { return LoadAchievedInfo(AchievedInfo::kFurthestId); }

// ---- Lines read

void PlayerQueries::CreateReadLineDB() {
  tables_.connection().Execute(
      "create table if not exists ReadLineInfo (edition text primary key not null, ranges blob)");
}

// An edition with no row gives an empty set and is not damaged; a blob that Decode rejects also
// gives an empty set but sets the flag. Callers that must tell the two apart need to pass
// `damaged`.
ReadLines PlayerQueries::LoadReadLines(const std::string& edition, bool* damaged) {
  auto q = tables_.connection().Query("select ranges from ReadLineInfo where edition = ?");
  q.Bind(1, edition);
  // Cleared before the step so that the early return for a missing row reports false.
  if (damaged) *damaged = false;
  if (!q.Step()) return {};
  std::optional<ReadLines> lines = ReadLines::Decode(q.BlobValue(0));
  if (damaged) *damaged = !lines;
  return lines.value_or(ReadLines());
}

// Replaces the edition's entire stored set, so `lines` must hold everything read so far, not just
// the additions.
void PlayerQueries::WriteReadLines(const std::string& edition, const ReadLines& lines) {
  auto q = tables_.connection().Query("insert or replace into ReadLineInfo (edition, ranges) values (?, ?)");
  q.Bind(1, edition);
  q.Bind(2, lines.Encode());
  q.Run();
}

// ---- Unlocked CGs

void PlayerQueries::CreateCGCDB() {
  tables_.CreateTableFilledBy<CGCollectionInfo>([&] { InitCGCDB(); });
}

void PlayerQueries::ResetCGCDB() {
  tables_.ResetTable<CGCollectionInfo>([&] { CreateCGCDB(); });
}

// The initial row has no name and group -1, the group UnlockCG uses for names not of the CG form,
// so queries for groups from 0 up do not see it.
void PlayerQueries::InitCGCDB() { tables_.Write(CGCollectionInfo{0, "", -1, ""}, true); }

// Repeated calls with one name add a single row, as UnlockCG looks for the name first.
void PlayerQueries::UpdateCGCInfo(const std::string& CGNameInput) { UnlockCG<CGCollectionInfo>(tables_, CGNameInput); }

std::vector<CGCollectionInfo> PlayerQueries::GetCGCInfo(int cgIdxInput) {
  return tables_.All<CGCollectionInfo>("where CGIdx = ? order by id", cgIdxInput);
}

// Uses the same condition as GetCGCInfo, so it equals the size of that list without reading the
// rows.
int PlayerQueries::GetCGCNum(int cgIdxInput) {
  return tables_.Count(CGCollectionInfo::kTable, "where CGIdx = ?", cgIdxInput);
}

}  // namespace koma::game
