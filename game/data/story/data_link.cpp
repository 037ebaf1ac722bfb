// DataLink: linking the story database, moving the cursor, and the backlog page arithmetic.
#include "game/data/story/data_link.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/data/data_base_path_define.h"
#include "game/data/player/data_transfer.h"

namespace koma::game {

// Links the story database and moves a cut cursor over it; the text getters then read the row at
// that cursor or at a number the caller gives. Start runs LinkDataBase, which fills ds and
// maxCutNo, and later cursor moves are clamped to that maximum. Getters that need the database
// test ds, directly or through Kept, and give an empty string, zero or no value without it. The
// backlog has a page calculation based on the cursor and a buffer, ReviewText, which
// InitReviewText must size before GetReviewText can fill it.
void DataLink::Start() { LinkDataBase(); }

void DataLink::Reflect(engine::FieldVisitor& v) {
  v.Field("CutNo", CutNo);
  v.Field("maxCutNo", maxCutNo);
  v.Field("sceneNo", sceneNo);
  v.Field("sceneName", sceneName);
}

void DataLink::LinkDataBase() {
  // Rows kept from an earlier link came from the service that is about to be replaced, so both
  // slots are emptied first.
  keptCut_ = keptTextNo_ = KeptRow{};
  try {
    ds = std::make_unique<DataService>(engine(), DataBasePathDefine::GAME_DATA_BASE_NAME);
    ds->story().CreateCGNDB();
    ds->story().PrepareStoryReading();
  } catch (const DataServiceError& e) {
    // The throw may come from the two story calls, after ds was already set. Dropping the service
    // sends the getters down their no-database path instead of to a half-prepared one.
    ds.reset();
    engine().Fail(e.what());
    return;
  }
  if (scene().name() == "gamestart") {
    // The hand-over is taken as given; the clamp applies from the first move on.
    if (auto* transfer = gameObject().GetComponent<DataTransfer>()) {
      CutNo = transfer->GetCutNoTransfered();
      sceneNo = transfer->GetSceneNoTransfered();
      sceneName = transfer->GetSceneNameTransfered();
    }
  }
  // Cuts count from 0, so 8 rows give a maximum of 7. The floor of 0 covers an empty story, where
  // a maximum of -1 would make Clamp return -1.
  maxCutNo = std::max(ds->story().GetRowNum() - 1, 0);
}

// A missing row is kept too, so asking for it again costs no second query. The reference points
// into the slot, and the next call with another key overwrites it.
const std::optional<directorText>& DataLink::Kept(KeptRow& kept, int key,
                                                  std::optional<directorText> (StoryQueries::*query)(int)) {
  // The read flag is needed because a fresh slot has key 0, which is also a valid cut number.
  if (!kept.read || kept.key != key) {
    kept.row = ds ? (ds->story().*query)(key) : std::nullopt;
    kept.read = true;
    kept.key = key;
  }
  return kept.row;
}

int DataLink::Clamp(int64_t cutNo) const {
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(cutNo, 0), maxCutNo));
}

// With maxCutNo 7 and the cursor on 5, adding 10 gives 7 and adding -9 gives 0.
int DataLink::CutNoAdd(int addNum) { return CutNo = Clamp(int64_t{CutNo} + addNum); }
int DataLink::SetCutNo(int LoadCutNo) { return CutNo = Clamp(LoadCutNo); }

void DataLink::SetSceneInfo(int sceneNoInput, const std::string& sceneNameInput) {
  sceneNo = sceneNoInput;
  sceneName = sceneNameInput;
}

std::string DataLink::GetSceneInfoByCutNo(int cutNoInput) {
  auto row = ds ? ds->story().GetSceneNoByCutNo(cutNoInput) : std::nullopt;
  // A cut before the first scene marker belongs to no scene: no name.
  return row ? row->SelSceneNameToString() : std::string();
}

std::string DataLink::GetCharaName() {
  const auto& row = Cut(CutNo);
  return row ? row->GetName() : std::string();
}
std::string DataLink::GetDialText() {
  const auto& row = Cut(CutNo);
  return row ? row->GetDialog() : std::string();
}
std::string DataLink::GetSpeakingL2DName() {
  const auto& row = Cut(CutNo);
  return row ? row->l2dname : std::string();
}
std::string DataLink::GetSpeakingL2DVoiceFile() {
  const auto& row = Cut(CutNo);
  return row ? row->l2dvoice : std::string();
}
int DataLink::GetTextNo() { return GetTextNoByInputCutNo(CutNo); }
int DataLink::GetTextNoByInputCutNo(int cutNoInput) { return ds ? ds->story().GetCutTextNo(cutNoInput) : 0; }
std::string DataLink::GetCharaNameByInputTextNo(int textNoInput) {
  const auto& row = ByTextNo(textNoInput);
  return row ? row->GetName() : std::string();
}
std::string DataLink::GetDialTextByInputTextNo(int textNoInput) {
  const auto& row = ByTextNo(textNoInput);
  return row ? row->GetDialog() : std::string();
}
std::string DataLink::GetSpeakingL2DVoiceFileByInputTextNo(int textNoInput) {
  const auto& row = ByTextNo(textNoInput);
  return row ? row->l2dvoice : std::string();
}
std::string DataLink::GetSpeakingL2DNameByInputTextNo(int textNoInput) {
  const auto& row = ByTextNo(textNoInput);
  return row ? row->l2dname : std::string();
}

std::optional<directorL2DModel> DataLink::GetLastL2DModel(const std::string& modelName) {
  return ds ? ds->story().GetLastCutL2DModel(CutNo, modelName) : std::nullopt;
}

void DataLink::InitReviewText(int maxTextNum) { ReviewText.assign(size_t(std::max(maxTextNum, 0)), std::string()); }

// Entries after the last row keep their earlier text, so InitReviewText is what blanks a previous
// page. The result is the shared buffer itself, which the next call changes.
const std::vector<std::string>& DataLink::GetReviewText(int startTextNo, int endTextNo) {
  if (!ds) return ReviewText;
  size_t next = 0;
  // One entry per row; rows beyond the buffer are left out rather than written past its end.
  for (const auto& row : ds->story().GetReviewTextFromStartToEnd(startTextNo, endTextNo)) {
    if (next == ReviewText.size()) break;
    ReviewText[next++] = row.SelNameAndDialogToString();
  }
  return ReviewText;
}

// Returns first cut, last cut and a flag, counting pages back from the cursor. With the cursor on
// 25 and 10 cuts per page, page 0 is {16, 25, 2}, page 1 is {6, 15, 0} and page 2 is {0, 5, 1}.
std::array<int, 3> DataLink::GetReviewTextCutInfo(int pageNo, int cutNoPerPage) {
  if (pageNo < 0 && cutNoPerPage <= 0) {
    engine().log.Write("Dialog Log Page calc ERROR");
    pageNo = 0;
    cutNoPerPage = 1;
  }
  std::array<int, 3> r{};
  int last = std::max(CutNo - cutNoPerPage * pageNo, 0);
  r[1] = last;
  // Both ends are inclusive, hence the +1: 25 + 1 - 10 = 16 spans ten cuts.
  int first = last + 1 - cutNoPerPage;
  r[0] = first;
  r[2] = 0;
  if (first <= 0) {
    r[0] = 0;
    r[2] = 1;
  }
  if (r[1] >= CutNo) {
    r[1] = CutNo;
    r[2] = 2;
  }
  // Comes last because it replaces flag 1 or 2 when one page reaches both ends: the cursor on 5
  // with 10 cuts per page gives {0, 5, 3}.
  if (r[0] == 0 && r[1] == CutNo) r[2] = 3;
  return r;
}

int DataLink::GetCGNumByIdx(int CGIdx) { return ds ? ds->story().GetCGNumPerIdx(CGIdx) : 0; }
int DataLink::GetCGGroupNum() { return ds ? ds->story().GetCGGroupNum() : 0; }
int DataLink::GetCGTotalNum() { return ds ? ds->story().GetCGTotalNum() : 0; }

}  // namespace koma::game
