// StoryQueries: every query on the story script database gamedata.db, over its one open
// connection: the dialogue rows by cut and by text number, the element row of a cut or the last
// one before it, and the story's CG catalogue kept beside the script. Dialogue rows read here
// choose their language from the key-value store given, at every call.
//
// Errors of the database throw DataServiceError; nothing here catches them. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/player/player_records.h"
#include "game/data/story/story_records.h"
#include "game/data/table_queries.h"

namespace koma::engine {
class KeyValueStore;
}

namespace koma::game {

class StoryQueries {
 public:
  // Dialogue rows read their language index from `prefs` (none: index 0).
  StoryQueries(SqlConnection& connection, const engine::KeyValueStore* prefs) : tables_(connection), prefs_(prefs) {}

  std::vector<directorText> GetdirectorText();
  std::optional<directorText> GetCutText(int idx);
  std::optional<directorText> GetCutTextByTextNo(int idx);
  std::vector<directorText> GetReviewTextFromStartToEnd(int startIdx, int endIdx);
  int GetRowNum();
  // Readies the story database for the cut cursor, which only reads it from then on: an index
  // of directorText by text number (for the scroll-back and the backlog), the row count kept
  // beside the table (counting reads the whole table), and the file's lock kept while the
  // connection is open, so that each query does not lock it again and look for a journal left
  // by a crash.
  void PrepareStoryReading();
  int GetCutTextNo(int idx);
  // The edition of the story: a fingerprint of its dialogue rows (cut, text number and lines in
  // every language), which changes whenever a line is added, removed, moved or rewritten, so a
  // record by text number of one edition is never read against another. Computed on the
  // first call of a copy of the database and kept in it; "" for a story without dialogue.
  std::string Edition();
  std::optional<directorText> GetSceneNoByCutNo(int idx);
  std::vector<directorEffCG> GetAllCutEffCG();

  // The element row of cut `idx` (exact), or the last one at or before it.
  std::optional<directorBackGround> GetCutBackGround(int idx) { return CutRow<directorBackGround>(idx); }
  std::optional<directorBackGround> GetLastCutBackGround(int idx) { return LastCutRow<directorBackGround>(idx); }
  std::optional<directorEffBGMovePart> GetCutEffBGMovePart(int idx) { return CutRow<directorEffBGMovePart>(idx); }
  std::optional<directorEffBGMovePart> GetLastCutEffBGMovePart(int idx) {
    return LastCutRow<directorEffBGMovePart>(idx);
  }
  std::optional<directorEffBGShade> GetCutEffBGShade(int idx) { return CutRow<directorEffBGShade>(idx); }
  std::optional<directorEffBGShade> GetLastCutEffBGShade(int idx) { return LastCutRow<directorEffBGShade>(idx); }
  std::optional<directorEffFGShade> GetCutEffFGShade(int idx) { return CutRow<directorEffFGShade>(idx); }
  std::optional<directorEffFGShade> GetLastCutEffFGShade(int idx) { return LastCutRow<directorEffFGShade>(idx); }
  std::optional<directorEffFGMoveShade> GetCutEffFGMoveShade(int idx) { return CutRow<directorEffFGMoveShade>(idx); }
  std::optional<directorEffFGMoveShade> GetLastCutEffFGMoveShade(int idx) {
    return LastCutRow<directorEffFGMoveShade>(idx);
  }
  std::optional<directorEffMainViewShade> GetCutEffMainViewShade(int idx) {
    return CutRow<directorEffMainViewShade>(idx);
  }
  std::optional<directorEffMainViewShade> GetLastCutEffMainViewShade(int idx) {
    return LastCutRow<directorEffMainViewShade>(idx);
  }
  std::optional<directorEffAnime> GetCutEffAnime(int idx) { return CutRow<directorEffAnime>(idx); }
  std::optional<directorEffAnime> GetLastCutEffAnime(int idx) { return LastCutRow<directorEffAnime>(idx); }
  std::optional<directorEffSDObj> GetCutEffSDObj(int idx) { return CutRow<directorEffSDObj>(idx); }
  std::optional<directorEffSDObj> GetLastCutEffSDObj(int idx) { return LastCutRow<directorEffSDObj>(idx); }
  std::optional<directorEffCG> GetCutEffCG(int idx) { return CutRow<directorEffCG>(idx); }
  std::optional<directorEffCG> GetLastCutEffCG(int idx) { return LastCutRow<directorEffCG>(idx); }
  std::optional<directorEffMov> GetCutEffMov(int idx) { return CutRow<directorEffMov>(idx); }
  std::optional<directorEffMov> GetLastCutEffMov(int idx) { return LastCutRow<directorEffMov>(idx); }
  std::optional<directorFullScreenMov> GetCutFullScreenMov(int idx) { return CutRow<directorFullScreenMov>(idx); }
  std::optional<directorFullScreenMov> GetLastCutFullScreenMov(int idx) {
    return LastCutRow<directorFullScreenMov>(idx);
  }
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

  // The story's CG catalogue (CGNumInfo), built from the CG rows of the script.
  void CreateCGNDB();
  void ResetCGNDB();
  void InitCGNDB();
  void UpdateCGNInfo(const std::string& CGNameInput);
  int GetCGNumPerIdx(int cgIdxInput);
  int GetCGGroupNum();
  int GetCGTotalNum();

 private:
  template <class R>
  std::optional<R> CutRow(int idx);
  template <class R>
  std::optional<R> LastCutRow(int idx);
  // The rows, reading their language from this story's store.
  std::optional<directorText> Speaking(std::optional<directorText> row) const;
  std::vector<directorText> Speaking(std::vector<directorText> rows) const;

  TableQueries tables_;
  const engine::KeyValueStore* prefs_ = nullptr;
  bool rowCountKept_ = false;  // PrepareStoryReading made or found the kept row count
};

}  // namespace koma::game
