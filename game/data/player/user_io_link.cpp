// UserIOLink: the player-record operations, with the position taken from the cut cursor and
// the pictures from the main camera's ScreenShotCtrl.
#include "game/data/player/user_io_link.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/data/data_base_path_define.h"
#include "game/data/player/screen_shot_ctrl.h"
#include "game/data/player/screen_shot_path_define.h"
#include "game/data/story/data_link.h"

namespace koma::game {
namespace {

// Placeholder rows (0) and the furthest-cut row (65535) are not scenes.
bool IsSceneNo(int sceneNo) { return sceneNo > AchievedInfo::kCurrentId && sceneNo < AchievedInfo::kFurthestId; }

}  // namespace

// Finds the shared data object, then opens the player database and creates its tables. ds is
// assigned before the tables are made, so a failure in one of them has to drop it again: the
// operations below take a null ds to mean that no record can be read or written.
void UserIOLink::LinkSaveBase() {
  dataBase = scene().FindWithTag("DataBase");
  try {
    ds = std::make_unique<DataService>(engine(), DataBasePathDefine::USER_DATA_BASE_NAME);
    ds->player().CreateSaveDB();
    ds->player().CreateQuickSaveDB();
    ds->player().CreateAchievedDB();
    ds->player().CreateCGCDB();
    ds->player().CreateReadLineDB();
  } catch (const DataServiceError& e) {
    ds.reset();
    engine().Fail(e.what());
  }
}

DataLink* UserIOLink::cutCursor() const { return dataBase ? dataBase->GetComponent<DataLink>() : nullptr; }

ScreenShotCtrl* UserIOLink::screenShotCtrl() const {
  engine::Camera* camera = engine::MainCamera(scene());
  return camera ? camera->gameObject().GetComponent<ScreenShotCtrl>() : nullptr;
}

// Copies the cursor's state into a value, so one call records the same cut, scene and text
// throughout. Without a cursor the members keep their defaults, cut 0 and scene 0 with empty
// texts; AddAchievedInfo refuses such a position, while the saves and the current position still
// record it.
UserIOLink::Position UserIOLink::CurrentPosition() const {
  Position p;
  if (DataLink* link = cutCursor()) {
    p.cutNo = link->GetCutNo();
    p.sceneNo = link->GetSceneNo();
    p.sceneName = link->GetSceneName();
    p.contentsText = link->GetDialTextByInputTextNo(link->GetTextNo());
  }
  return p;
}

// ---- Saves

const std::vector<SaveInfo>& UserIOLink::GetSaveInfo() {
  // The list lives in a member because a reference to it is returned. The next call replaces its
  // contents, so references to single elements must not be kept across calls.
  saveInfo = ds ? ds->player().GetSaveInfo() : std::vector<SaveInfo>();
  return saveInfo;
}

void UserIOLink::SaveWithScreenShot(const std::function<int(const Position&)>& writeRow, bool quick) {
  if (!ds) return;
  const Position position = CurrentPosition();
  WriteWithReadLines([&] {
    // The row is written first because the picture is taken under the slot id, and for a new slot
    // that id is known only from this call.
    const int id = writeRow(position);
    ScreenShotCtrl* shots = screenShotCtrl();
    std::string name;
    if (shots) name = quick ? shots->AddQuickSaveScreenShot(id) : shots->AddSaveScreenShot(id);
    // Without a ScreenShotCtrl the empty name is still written, so the row names no picture.
    if (quick) ds->player().UpdateQuickSaveInfoScreenShot(id, name);
    else ds->player().UpdateSaveInfoScreenShot(id, name);
  });
}

void UserIOLink::AddSaveInfo() {
  SaveWithScreenShot(
      [&](const Position& p) { return ds->player().AddSaveInfo(p.cutNo, p.sceneNo, p.sceneName, p.contentsText); });
}

void UserIOLink::RewriteSaveInfo(int id) {
  SaveWithScreenShot([&](const Position& p) {
    return ds->player().RewriteSaveInfo(id, p.cutNo, p.sceneNo, p.sceneName, p.contentsText);
  });
}

std::optional<SaveInfo> UserIOLink::LoadSaveInfo(int Id) {
  if (Id <= 0) {
    engine().log.Write("Load SaveInfo Err in UserIOLink");
    Id = 1;
  }
  return ds ? ds->player().LoadSaveInfo(Id) : std::nullopt;
}

void UserIOLink::DelSaveInfo(int Id) {
  // Row 0 is the placeholder of an empty table, not a slot: nothing is deleted.
  if (Id <= 0) {
    engine().log.Write("Del SaveInfo Err in UserIOLink");
    return;
  }
  if (!ds) return;
  // The row goes before the picture: if deleting it throws, the slot that remains has not lost its
  // picture.
  ds->player().DeleteSaveInfo(Id);
  if (ScreenShotCtrl* shots = screenShotCtrl()) {
    shots->DelSaveScreenShot(Id);
  } else {
    // A scene whose camera takes no pictures still removes the slot's picture.
    DeleteScreenShot(ScreenShotPathDefine::saveScreenShotDir(engine()), ScreenShotPathDefine::screenShotNamePrefix, Id);
  }
}

// ---- The quick and auto slots

void UserIOLink::RewriteQuickSaveInfo(int id) {
  SaveWithScreenShot(
      [&](const Position& p) {
        // The caller fixes the id of a quick or auto slot, so the lambda hands back the id it was
        // given; for the numbered slots the id comes from the query.
        ds->player().WriteQuickSaveInfo(id, p.cutNo, p.sceneNo, p.sceneName, p.contentsText);
        return id;
      },
      true);
}

std::optional<QuickSaveInfo> UserIOLink::LoadQuickSaveInfo(int id) {
  return ds ? ds->player().LoadQuickSaveInfo(id) : std::nullopt;
}

const std::vector<QuickSaveInfo>& UserIOLink::GetQuickSaveInfo() {
  quickSaveInfo = ds ? ds->player().GetQuickSaveInfo() : std::vector<QuickSaveInfo>();
  return quickSaveInfo;
}

void UserIOLink::DelQuickSaveInfo(int id) {
  if (!ds) return;
  ds->player().DeleteQuickSaveInfo(id);
  // The file is found by folder, prefix and id alone, so no ScreenShotCtrl is needed. The quick
  // prefix tells this picture from that of a numbered slot with the same id.
  DeleteScreenShot(ScreenShotPathDefine::saveScreenShotDir(engine()), ScreenShotPathDefine::quickScreenShotNamePrefix,
                   id);
}

// ---- Progress

std::optional<AchievedInfo> UserIOLink::GetCurrAchievedInfo() {
  return ds ? ds->player().GetCurrAchievedInfo() : std::nullopt;
}

// The cut and text are passed beside the position because the ending replaces both but keeps the
// cursor's scene number and name. The picture can be taken before the row is written, unlike in
// SaveWithScreenShot, since the current position has the fixed id kCurrentId.
void UserIOLink::RecordCurrentPosition(int cutNo, const Position& position, const std::string& contentsText) {
  if (!ds) return;
  ScreenShotCtrl* shots = screenShotCtrl();
  const std::string name = shots ? shots->AddAchievedScreenShot(AchievedInfo::kCurrentId) : std::string();
  WriteWithReadLines(
      [&] { ds->player().UpdateCurrAchievedInfo(cutNo, position.sceneNo, position.sceneName, contentsText, name); });
}

void UserIOLink::UpdateCurrAchievedInfo() {
  const Position p = CurrentPosition();
  RecordCurrentPosition(p.cutNo, p, p.contentsText);
}

// Steps back by kEndingCutsBack and replaces the text: an ending at cut 120 is recorded as cut 118
// with "The End", and one at cut 1 as cut 0.
void UserIOLink::UpdateCurrAchievedInfoForEnding() {
  const Position p = CurrentPosition();
  // A story that ends within its first two cuts resumes at cut 0, not before it.
  RecordCurrentPosition(std::max(p.cutNo - kEndingCutsBack, 0), p, kEndingContentsText);
}

const std::vector<AchievedInfo>& UserIOLink::GetAchievedInfo() {
  achievedInfo = ds ? ds->player().GetAchievedInfo() : std::vector<AchievedInfo>();
  return achievedInfo;
}

void UserIOLink::AddAchievedInfo(const std::string& sceneImg) {
  if (!ds) return;
  const Position p = CurrentPosition();
  if (!IsSceneNo(p.sceneNo)) {
    engine().log.Write("Add AchievedInfo Err in UserIOLink");
    return;
  }
  WriteWithReadLines([&] { ds->player().AddAchievedInfo(p.cutNo, p.sceneNo, p.sceneName, p.contentsText, sceneImg); });
}

std::optional<AchievedInfo> UserIOLink::LoadAchievedInfo(int Id) {
  if (Id <= 0) {
    engine().log.Write("Load AchievedInfo Err in UserIOLink");
    Id = 1;
  }
  return ds ? ds->player().LoadAchievedInfo(Id) : std::nullopt;
}

std::optional<AchievedInfo> UserIOLink::GetAchievedInfoByScene(int sceneNo) {
  if (sceneNo <= 0) {
    engine().log.Write("Load AchievedInfoByScene Err in UserIOLink");
    return std::nullopt;
  }
  return ds ? ds->player().GetAchievedInfoByScene(sceneNo) : std::nullopt;
}

std::optional<AchievedInfo> UserIOLink::GetLastAchievedInfo() {
  return ds ? ds->player().GetLastAchievedInfo() : std::nullopt;
}

void UserIOLink::UpdateLastAchievedInfo(int lastCutNo) {
  // The furthest-cut row is updated with a cut number alone; scene 0 and empty texts fill its
  // other columns.
  if (ds) WriteWithReadLines([&] { ds->player().UpdateLastAchievedInfo(lastCutNo, 0, "", "", ""); });
}

// ---- Lines read

ReadLines& UserIOLink::readLines() {
  if (readLines_) return *readLines_;
  // The empty record is put in place before anything can fail, so a missing database or a failed
  // read still leaves one to work with. It also means that loading is tried once: later calls
  // return at the check above.
  readLines_.emplace();
  if (!ds) return *readLines_;
  DataLink* link = cutCursor();
  // The record is loaded for the edition of the cursor's story database. As the result is kept,
  // the story has to be open before the first call, or the lines are loaded and later written
  // without a known edition.
  DataService* story = link ? link->dataService() : nullptr;
  try {
    edition_ = story ? story->story().Edition() : std::string();
    bool damaged = false;
    readLines_ = ds->player().LoadReadLines(edition_, &damaged);
    if (damaged) engine().log.Write("The record of lines read is damaged; it starts again empty");
  } catch (const DataServiceError& e) {
    engine().log.Write(std::string("The record of lines read could not be read: ") + e.what());
  }
  return *readLines_;
}

bool UserIOLink::IsLineRead(int textNo) { return readLines().Contains(textNo); }

// A line loaded from the record is missing from firstReadInScene_ and so counts as read before. A
// line first noted in this scene is in both sets and answers false.
bool UserIOLink::IsLineReadBefore(int textNo) { return IsLineRead(textNo) && !firstReadInScene_.Contains(textNo); }

void UserIOLink::NoteLineRead(int textNo) {
  // A line already in the record stops here. Otherwise it would join the first reads of this
  // scene, and IsLineReadBefore would turn false for an old line.
  if (!readLines().Add(textNo)) return;
  readLinesChanged_ = true;
  firstReadInScene_.Add(textNo);
}

// Needs a non-null ds, which each caller checks first. An exception from the write or the
// transaction passes through to the caller.
void UserIOLink::WriteWithReadLines(const std::function<void()>& write) {
  const bool withLines = readLinesChanged_ && readLines_;
  ds->connection().InTransaction([&] {
    write();
    if (withLines) ds->player().WriteReadLines(edition_, *readLines_);
  });
  // Reached only when the transaction has not thrown. After a failure the flag stays set, so the
  // next progress record or save writes the lines again.
  if (withLines) readLinesChanged_ = false;
}

// The story scene ends (the title, a load, the ending): the lines read since the last progress
// record are kept too. A failure here is logged, for nothing is left to report it to.
void UserIOLink::OnDestroy() {
  if (!ds || !readLinesChanged_) return;
  try {
    // The write itself is empty: the transaction holds just the lines read.
    WriteWithReadLines([] {});
  } catch (const DataServiceError& e) {
    engine().log.Write(std::string("The lines read could not be written: ") + e.what());
  }
}

// ---- Unlocked CGs

void UserIOLink::setCGCollInfo(const std::string& CGName) {
  if (ds) ds->player().UpdateCGCInfo(CGName);
}

std::vector<CGCollectionInfo> UserIOLink::GetCGCollectionInfo(int CGIdx) {
  return ds ? ds->player().GetCGCInfo(CGIdx) : std::vector<CGCollectionInfo>();
}

}  // namespace koma::game
