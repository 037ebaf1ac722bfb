// DataService: the player's records (saves, progress, unlocked CGs), the settings and the
// story's CG catalogue. Operations of several statements run in one transaction, so a crash
// leaves each of them whole or absent.
#include "game/data/data_service.h"
#include "game/data/data_service_queries.h"
#include "game/data/player/sys_language_define.h"
#include "game/data/player/sys_resolution_define.h"
#include "game/data/story/dialog_markers.h"

namespace koma::game {

// Keeps the player's tables through the typed helpers Write, One, All and Count. The Create
// methods make a table and seed it while it counts as empty, the Init methods write the seed rows,
// and the Reset methods hand the matching Create to ResetTable so that the seeds come back. CG
// names are split by CGGroupOf, which reads the digits between the last underscore and the final
// character as the group; both the unlocked CGs and the catalogue are filled through UnlockCG.
std::optional<int> CGGroupOf(std::string_view cgName) {
  auto underscore = cgName.rfind('_');
  // "cg_12a" leaves "12a" here, then "12" once the final letter is dropped, so the group is 12. A
  // name without an underscore is read whole.
  std::string_view last = underscore == std::string_view::npos ? cgName : cgName.substr(underscore + 1);
  // One character for the digits and one for the suffix are the least a name needs. Without this
  // check a one-character part would reach the parser as an empty string.
  if (last.size() < 2) return std::nullopt;
  last.remove_suffix(1);
  // Checking for digits first also turns away signs and spaces, so "cg_-1a" has no group.
  for (char c : last)
    if (c < '0' || c > '9') return std::nullopt;
  return ParseDecimalInt(last);
}

std::string SysInfo::IdxResolutionToString() const { return SysResolutionDefine::IdxResolutionToString(value); }
std::string SysInfo::IdxLangToString(engine::SystemLanguage systemLanguage) const {
  return SysLanguageDefine::IdxLangToString(value, systemLanguage);
}

// ---- Saves

void DataService::CreateSaveDB() {
  _connection->InTransaction([&] {
    CreateTable<SaveInfo>();
    // GetSaveNum ignores the row with id 0, so a table without real saves is seeded again on each
    // call.
    if (GetSaveNum() == 0) InitSaveDB();
  });
}

void DataService::ResetSaveDB() { ResetTable<SaveInfo>([&] { CreateSaveDB(); }); }

void DataService::InitSaveDB() { Write(SaveInfo{}, true); }

int DataService::AddSaveInfo(int CutNo, int SceneNo, const std::string& SceneName, const std::string& ContentsText) {
  // No slot is chosen here: the id is left at 0 and Write gets false, where RewriteSaveInfo passes
  // the caller's id with true. The screenshot name starts empty and is filled in later by
  // UpdateSaveInfoScreenShot.
  return Write(SaveInfo{0, CutNo, SceneNo, SceneName, ContentsText, "", DateTime::Now()}, false);
}

int DataService::RewriteSaveInfo(int idIn, int CutNo, int SceneNo, const std::string& SceneName,
                                 const std::string& ContentsText) {
  // The whole row is replaced, including the screenshot name, which becomes empty. Call
  // UpdateSaveInfoScreenShot after a rewrite, not before it, or the name is lost.
  return Write(SaveInfo{idIn, CutNo, SceneNo, SceneName, ContentsText, "", DateTime::Now()}, true);
}

void DataService::UpdateSaveInfoScreenShot(int id, const std::string& SaveScreenShot) {
  // The row is read, changed in one field and written back whole, so the read and the write belong
  // in the same transaction.
  _connection->InTransaction([&] {
    // A slot that has no row gets no screenshot name: writing one would make a half-empty save.
    auto save = LoadSaveInfo(id);
    if (!save) return;
    save->SaveScreenShot = SaveScreenShot;
    Write(*save, true);
  });
}

std::optional<SaveInfo> DataService::LoadSaveInfo(int IdInput) { return One<SaveInfo>("where id = ?", IdInput); }

void DataService::DeleteSaveInfo(int IdInput) {
  auto q = _connection->Query("delete from SaveInfo where id = ?");
  q.Bind(1, IdInput);
  q.Run();
}

// Uses the same id condition as GetSaveNum, so the count agrees with the length of this list.
std::vector<SaveInfo> DataService::GetSaveInfo() { return All<SaveInfo>("where id > 0 order by id"); }

int DataService::GetSaveNum() { return Count(SaveInfo::kTable, "where id > 0"); }

// ---- Progress

void DataService::CreateAchievedDB() {
  _connection->InTransaction([&] {
    CreateTable<AchievedInfo>();
    // The empty condition counts the whole table, so a single existing row is enough to stop the
    // seeding and stored progress survives later calls.
    if (Count(AchievedInfo::kTable, "") == 0) InitAchievedDB();
  });
}

void DataService::ResetAchievedDB() { ResetTable<AchievedInfo>([&] { CreateAchievedDB(); }); }

void DataService::InitAchievedDB() {
  // This transaction runs inside the one of CreateAchievedDB, so InTransaction has to accept
  // nesting.
  _connection->InTransaction([&] {
    for (int id : {AchievedInfo::kCurrentId, AchievedInfo::kFurthestId}) {
      AchievedInfo row;
      row.id = id;
      Write(row, true);
    }
  });
}

void DataService::UpdateCurrAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                         const std::string& ContentsText, const std::string& ScreenShot) {
  // The fixed id means there is one current position, overwritten each time.
  Write(AchievedInfo{AchievedInfo::kCurrentId, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()},
        true);
}

std::optional<AchievedInfo> DataService::GetCurrAchievedInfo() { return LoadAchievedInfo(AchievedInfo::kCurrentId); }

void DataService::AddAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                  const std::string& ContentsText, const std::string& ScreenShot) {
  // The scene number doubles as the row's id, so reaching scene 12 again replaces row 12 instead
  // of adding another. Only scenes 1 to 65534 are returned by GetAchievedInfo.
  Write(AchievedInfo{SceneNo, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()}, true);
}

std::vector<AchievedInfo> DataService::GetAchievedInfo() {
  return All<AchievedInfo>("where id > 0 and id < 65535 order by id");
}

std::optional<AchievedInfo> DataService::LoadAchievedInfo(int idInput) {
  return One<AchievedInfo>("where id = ?", idInput);
}

std::optional<AchievedInfo> DataService::GetAchievedInfoByScene(int sceneNo) {
  // Searches by the scene column, not the id. The id range matters because a row outside it can
  // carry the same scene number.
  return One<AchievedInfo>("where id > 0 and id < 65535 and AchievedSceneNo = ? order by id", sceneNo);
}

void DataService::UpdateLastAchievedInfo(int CutNo, int SceneNo, const std::string& SceneName,
                                         const std::string& ContentsText, const std::string& ScreenShot) {
  // Nothing is compared with the stored position, so the caller must already know that this one is
  // further.
  Write(AchievedInfo{AchievedInfo::kFurthestId, CutNo, SceneNo, SceneName, ContentsText, ScreenShot, DateTime::Now()},
        true);
}

std::optional<AchievedInfo> DataService::GetLastAchievedInfo() { return LoadAchievedInfo(AchievedInfo::kFurthestId); }

// ---- Settings

void DataService::CreateSysDB() {
  _connection->InTransaction([&] {
    CreateTable<SysInfo>();
    if (Count(SysInfo::kTable, "") == 0) InitSysDB();
  });
}

void DataService::ResetSysDB() { ResetTable<SysInfo>([&] { CreateSysDB(); }); }

void DataService::InitSysDB() {
  const SysInfo defaults[] = {
      {0, "SliderBtnVol", 50},
      {1, "SliderBGMVol", 50},
      {2, "SliderSEVol", 50},
      {3, "SliderTextVelo", 60},
      {4, "SliderAutoTextVelo", 60},
      {5, "resolutionIdx", SysResolutionDefine::defaultResolutionIdx},
      {6, "fullScreenEn", 0},
      {7, "langIdx", SysLanguageDefine::GetDefaultLangIdx(systemLanguage_)},
      {8, "SliderVoiceVol", 50},
  };
  // The defaults go in together or not at all. A partial set would make the table non-empty, and
  // CreateSysDB would then never add the rest.
  _connection->InTransaction([&] {
    for (const auto& row : defaults) Write(row, true);
  });
}

void DataService::UpdateSysInfo(const std::string& name, int setValue) {
  // One statement: the first row of that name keeps its id and name and takes the value. A name
  // without a row changes nothing, so the table keeps its nine settings.
  auto q = _connection->Query(
      "insert or replace into SysInfo (id, sysName, value) "
      "select id, sysName, ? from SysInfo where sysName = ? order by id limit 1");
  // The first placeholder is the new value in the select list, the second the name searched for.
  q.Bind(1, setValue).Bind(2, name);
  q.Run();
}

int DataService::GetSysInfo(const std::string& name) {
  auto row = One<SysInfo>("where sysName = ? order by id", name);
  // An unknown name reads as 0, which callers cannot tell from a stored 0.
  return row ? row->value : 0;
}

std::string DataService::GetSysInfoForResolution(const std::string& name) {
  return SysResolutionDefine::IdxResolutionToString(GetSysInfo(name));
}

std::string DataService::GetSysInfoForLang(const std::string& name) {
  return SysLanguageDefine::IdxLangToString(GetSysInfo(name), systemLanguage_);
}

// ---- Unlocked CGs and the catalogue

template <class R>
void DataService::UnlockCG(const std::string& name) {
  _connection->InTransaction([&] {
    // Unlocking a name twice keeps its first row. The count and the insert share the transaction,
    // so the name cannot slip in between them.
    if (Count(R::kTable, "where CGName = ?", name) > 0) return;
    R row;
    row.CGName = name;
    // A name not of the CG name form is kept outside every group.
    row.CGIdx = CGGroupOf(name).value_or(-1);
    // The last character tells the pictures of a group apart: "cg_12a" is stored as group 12,
    // sub-index "a". For an empty name, size() - 1 would wrap round and substr would throw.
    row.CGSubIdx = name.empty() ? std::string() : name.substr(name.size() - 1);
    Write(row, false);
  });
}

void DataService::CreateCGCDB() {
  _connection->InTransaction([&] {
    CreateTable<CGCollectionInfo>();
    if (Count(CGCollectionInfo::kTable, "") == 0) InitCGCDB();
  });
}

void DataService::ResetCGCDB() { ResetTable<CGCollectionInfo>([&] { CreateCGCDB(); }); }

// This placeholder makes the table non-empty, so CreateCGCDB seeds it once. Its group of -1 keeps
// it out of the counts of real groups.
void DataService::InitCGCDB() { Write(CGCollectionInfo{0, "", -1, ""}, true); }

void DataService::UpdateCGCInfo(const std::string& CGNameInput) { UnlockCG<CGCollectionInfo>(CGNameInput); }

std::vector<CGCollectionInfo> DataService::GetCGCInfo(int cgIdxInput) {
  return All<CGCollectionInfo>("where CGIdx = ? order by id", cgIdxInput);
}

// Counts the unlocked pictures of a group; GetCGNumPerIdx gives the group's size in the catalogue
// to set against it.
int DataService::GetCGCNum(int cgIdxInput) { return Count(CGCollectionInfo::kTable, "where CGIdx = ?", cgIdxInput); }

void DataService::CreateCGNDB() {
  _connection->InTransaction([&] {
    CreateTable<CGNumInfo>();
    if (Count(CGNumInfo::kTable, "") == 0) InitCGNDB();
  });
}

void DataService::ResetCGNDB() { ResetTable<CGNumInfo>([&] { CreateCGNDB(); }); }

void DataService::InitCGNDB() {
  // A story without a CG table has no CGs to list.
  if (!_connection->TableExists(directorEffCG::kTable)) return;
  _connection->InTransaction([&] {
    // An image used in several cuts is listed once, since UnlockCG skips names already present.
    for (const auto& cg : GetAllCutEffCG()) UpdateCGNInfo(cg.image);
  });
}

void DataService::UpdateCGNInfo(const std::string& CGNameInput) { UnlockCG<CGNumInfo>(CGNameInput); }

int DataService::GetCGNumPerIdx(int cgIdxInput) { return Count(CGNumInfo::kTable, "where CGIdx = ?", cgIdxInput); }

int DataService::GetCGGroupNum() { return Count(CGNumInfo::kTable, "where CGName like ?", std::string("%a%")); }

int DataService::GetCGTotalNum() { return Count(CGNumInfo::kTable, "where id > 0"); }

// CreateTable is a template, so these instantiations emit its code here for other source files to
// link against.
template void DataService::CreateTable<SaveInfo>();
template void DataService::CreateTable<AchievedInfo>();
template void DataService::CreateTable<CGCollectionInfo>();
template void DataService::CreateTable<CGNumInfo>();
template void DataService::CreateTable<SysInfo>();

}  // namespace koma::game
